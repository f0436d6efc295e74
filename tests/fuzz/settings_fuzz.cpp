/* Arbitrary bytes as setup.cfg: loaded into the window, every page drawn
 * with the loaded values, and saved back, which must always succeed with
 * every value reading back from its own section. */
#include "fuzz_support.h"
#include "safe_save.h"
#include "setup.h"
#include <cstdio>
#include <cstdlib>

namespace {

void draw_page(int (*tab)(DIALOG *))
{
   tab(nullptr);
   for (DIALOG *d = the_dialog; d->proc; d++)
      if (!(d->flags & D_HIDDEN))
         object_message(d, MSG_DRAW, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   fuzz_fresh_dialog();
   std::string file = fuzz_file("setup.cfg", data, size);
   open_settings(file);
   load_cfg(the_dialog);

   draw_page(graphics_screen);
   gfx_slider_1(nullptr, the_dialog[ROW_RESOLUTION].d2);
   gfx_slider_2(nullptr, the_dialog[ROW_COLORS].d2);
   gfx_slider_3(nullptr, the_dialog[ROW_ZBUFFER].d2);
   gfx_slider_4(nullptr, the_dialog[ROW_GAMMA].d2);
   draw_page(sound_screen);
   snd_slider(nullptr, the_dialog[ROW_VOLUME].d2);
   draw_page(control_screen);

   std::string reason;
   if (!save_settings(file, the_dialog, reason)) {
      fprintf(stderr, "save failed: %s\n", reason.c_str());
      abort();
   }
   return 0;
}
