/* Graphics page: resolution, colour depth, Z-buffer depth and gamma. */
#include "dialog_rows.h"
#include "pages.h"
#include "platform.h"
#include "slider_values.h"
#include <cstdio>

namespace {

/* Colors and Z-Buffer share the depth texts and differ in the name of
 * position 0 and in their indent. */
void draw_depth_text(const char *format, const char *zero_name, int d2, int y)
{
   if (d2 < 0 || d2 > DEPTH_LAST)
      return;
   auto text_of = [&](int p) {
      char text[32];
      snprintf(text, sizeof text, format, p == 0 ? zero_name : depths[p].text);
      return std::string(text);
   };
   draw_slider_value(text_of, DEPTH_LAST, d2, y);
}

std::string gamma_text(int d2)
{
   char text[32];
   NumbersWithDot dot;
   snprintf(text, sizeof text, "%1.2f", (double)gamma_at(d2));
   return text;
}

} // namespace

int gfx_slider_1(void *, int d2)
{
   if (d2 >= 0 && d2 <= RESOLUTION_LAST)
      draw_slider_value([](int p) { return std::string(resolutions[p].text); }, RESOLUTION_LAST, d2, 60);
   return D_O_K;
}

int gfx_slider_2(void *, int d2)
{
   draw_depth_text(" %s", "Desktop", d2, 80);
   return D_O_K;
}

int gfx_slider_3(void *, int d2)
{
   draw_depth_text("  %s", "Auto", d2, 100);
   return D_O_K;
}

int gfx_slider_4(void *, int d2)
{
   draw_slider_value(gamma_text, GAMMA_LAST, d2, 120);
   return D_O_K;
}

int graphics_screen(DIALOG *)
{
   return show_page(ROW_GRAPHICS_FIRST, ROW_GRAPHICS_LAST);
}
