/* Graphics page: resolution, colour depth, Z-buffer depth and gamma. */
#include "pages.h"
#include <cstdio>

namespace {

constexpr const char *resolution_texts[] = {
   "Desktop", "  640x480", "  800x600", " 1024x768", "1280x1024", "1600x1200",
};
constexpr const char *depth_names[] = { "15 bit", "16 bit", "24 bit", "32 bit" };

/* Colors and Z-Buffer share the depth names and differ in the name of
 * position 0 and in their indent. */
void draw_depth_text(const char *format, const char *zero_name, int d2, int y)
{
   if (d2 < 0 || d2 > (int)std::size(depth_names))
      return;
   char text[32];
   snprintf(text, sizeof text, format, d2 == 0 ? zero_name : depth_names[d2 - 1]);
   draw_value_text(text, y);
}

} // namespace

int gfx_slider_1(void *, int d2)
{
   if (d2 >= 0 && d2 < (int)std::size(resolution_texts))
      draw_value_text(resolution_texts[d2], 60);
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
   char text[32];
   snprintf(text, sizeof text, "%1.2f", (double)(((float)d2 + 50.0f) * 0.01f));
   draw_value_text(text, 120);
   return D_O_K;
}

int graphics_screen(DIALOG *)
{
   return show_page(ROW_GRAPHICS_FIRST, ROW_GRAPHICS_LAST);
}
