/* setup: the game's settings tool.  Reads setup.cfg beside the executable,
 * shows the settings window and writes the file back on "Save n Exit". */
#include "setup.h"
#include "platform.h"
#include "../theme/zelk.h"
#include "../theme/photon/davuriv.h"
#include <cstdio>

/* The tool can't run without a window: say why, and fail. */
static int cannot_open_window(const char *reason)
{
   fprintf(stderr, "setup: cannot open the settings window: %s\n",
           reason && *reason ? reason : "no reason given");
   return 1;
}

int main(void)
{
   /* Without a display the library has no system driver at all, and the
    * input drivers would crash on one that isn't there. */
   if (allegro_init() != 0)
      return cannot_open_window(*allegro_error ? allegro_error : platform_no_system_reason());
   install_keyboard();
   install_mouse();
   get_path();
   name_the_keys();

   std::string cfg_name = path + "setup.cfg";
   set_config_file(cfg_name.c_str());

   set_color_depth(desktop_color_depth());
   if (set_gfx_mode(platform_windowed_driver(), 450, 322, 0, 0) != 0) {
      /* Copy the reason first: allegro_exit may reuse the buffer. */
      std::string reason = allegro_error;
      allegro_exit();
      return cannot_open_window(reason.c_str());
   }
   set_text_background(makecol(216, 216, 216));
   zelk_init(davuriv_theme);
   platform_set_close_hook(close_prg);

   std::string dat_name = path + "setup.dat";
   datas = load_datafile(dat_name.c_str());

   load_cfg(the_dialog);
   int index = zelk_do_dialog(the_dialog, -1);
   if (index == ROW_SAVE_EXIT)
      command |= 1;
   if (command & 1)
      save_cfg(the_dialog);

   zelk_shutdown();
   allegro_exit();
   return 0;
}
END_OF_MAIN()
