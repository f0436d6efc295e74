/* setup: the game's settings tool.  Reads setup.cfg beside the executable,
 * shows the settings window and writes the file back on "Save n Exit". */
#include "dialog_rows.h"
#include "key_names.h"
#include "settings.h"
#include "window.h"
#include "datafile_check.h"
#include "lost_display.h"
#include "platform.h"
#include "safe_save.h"
#include "save_message.h"
#include <zelk/zelk.h>
#include <zelk/photon/davuriv.h>
#include <string>

/* The tool can't go on: says why, while Allegro still runs (on Windows the
 * message box is Allegro's), shuts Allegro down and fails. */
static int fail(const std::string &text)
{
   platform_report_failure("setup: " + text);
   allegro_exit();
   return 1;
}

/* The tool can't run without a window. */
static int cannot_open_window(const std::string &reason)
{
   return fail("cannot open the settings window: " + (reason.empty() ? std::string("no reason given") : reason));
}

static int cannot_start(const char *reason)
{
   return fail(std::string("cannot start: ") + reason);
}

/* Room in a file name for the tool's own files beside it. */
constexpr size_t LONGEST_OWN_NAME = sizeof "setup.cfg.new-4294967295-99";

int main(void)
{
   /* Without a display the library has no system driver at all, and the
    * input drivers would crash on one that isn't there. */
   platform_on_stop_request(stop_prg);
   if (allegro_init() != 0)
      return cannot_open_window(*allegro_error ? allegro_error : platform_no_system_reason());
   /* again: the library puts its own in place, which may end the program
    * in the middle of a save or abort it */
   platform_on_stop_request(stop_prg);
   install_keyboard();
   install_mouse();
   platform_select_file_names();
   if (!get_path())
      return cannot_start("the system can't tell the program's folder");
   if (path.size() + LONGEST_OWN_NAME > platform_max_file_name())
      return cannot_start("the program's folder has too long a name for its files to be opened");
   name_the_keys();

   std::string cfg_name = path + "setup.cfg";
   open_settings(cfg_name);

   set_color_depth(desktop_color_depth());
   if (set_gfx_mode(platform_windowed_driver(), 450, 322, 0, 0) != 0)
      return cannot_open_window(allegro_error);   /* copied before allegro_exit */
   zelk_init(davuriv_theme);
   /* the tool's own texts in the theme's colours */
   set_text_background(zelk_bg_color);
   for (DIALOG *d = the_dialog; d->proc; d++)
      if (d->proc == d_text_proc)
         d->fg = zelk_fg_color;
   platform_set_close_hook(close_prg);
   end_drags_on_stop();
   lost_display_watch("setup");

   std::string dat_name = path + "setup.dat";
   datas = load_checked_datafile(dat_name);

   load_cfg(the_dialog);
   int index = zelk_do_dialog(the_dialog, -1);
   if (index == ROW_SAVE_EXIT)
      command |= 1;
   int status = 0;
   if (command & 1) {
      std::string reason;
      lost_display_hold(true);
      bool saved = save_settings(cfg_name, the_dialog, reason);
      lost_display_hold(false);
      if (!saved) {
         tell_failed_save(the_dialog, cfg_name, reason);
         status = 1;
      }
   }

   lost_display_stop();
   zelk_shutdown();
   allegro_exit();
   return status;
}
END_OF_MAIN()
