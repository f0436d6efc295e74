/* A bare Allegro program: it starts Allegro with the keyboard and the mouse,
 * opens the settings tool's 450 by 322 window at the desktop depth with the
 * same driver, and then only waits, the way the tool's dialog loop waits
 * between two passes: rest(8) on the timer driver (see zelk_do_dialog; the
 * dialog engine installs the timer in the tool, so it is installed here,
 * without it rest() spins).  It draws nothing, so its window shows what
 * set_gfx_mode left there (black).  It runs until it is killed.  The benchmark measures the tool's start-up, idle cost and memory
 * against this program. */
#include <allegro.h>
#include <cstdio>

int main(void)
{
   if (allegro_init() != 0) {
      fprintf(stderr, "bare_window: %s\n", allegro_error);
      return 1;
   }
   install_keyboard();
   install_mouse();
   install_timer();
   set_color_depth(desktop_color_depth());
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 450, 322, 0, 0) != 0) {
      fprintf(stderr, "bare_window: cannot open the window: %s\n", allegro_error);
      allegro_exit();
      return 1;
   }
   for (;;)
      rest(8);
}
END_OF_MAIN()
