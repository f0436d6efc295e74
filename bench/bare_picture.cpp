/* The floor of the tool's start-up: a bare Allegro program that shows the
 * start picture of setup.dat (from its working folder) in the tool's window,
 * as fast as Allegro allows.  It starts Allegro with the keyboard, the mouse
 * and the timer, as the tool does, reads and decodes setup.dat on another
 * thread while the window opens, and blits the picture, in the depth it was
 * stored in, to where the tool shows it.  Then it sleeps until it is killed.
 * Nothing else is drawn: the rest of the window stays black. */
#include <allegro.h>
#include <cstdio>
#include <thread>
#include <unistd.h>

int main(void)
{
   if (allegro_init() != 0) {
      fprintf(stderr, "bare_picture: %s\n", allegro_error);
      return 1;
   }
   install_keyboard();
   install_mouse();
   install_timer();
   /* kept in its stored depth: the blit converts, once, to the screen's
    * pixel format, which is only known once the window is open */
   set_color_conversion(COLORCONV_NONE);
   DATAFILE *dat = nullptr;
   std::thread loader([&dat] { dat = load_datafile("setup.dat"); });
   set_color_depth(desktop_color_depth());
   int mode = set_gfx_mode(GFX_AUTODETECT_WINDOWED, 450, 322, 0, 0);
   loader.join();
   if (mode != 0) {
      fprintf(stderr, "bare_picture: cannot open the window: %s\n", allegro_error);
      allegro_exit();
      return 1;
   }
   if (!dat || dat[0].type != DAT_BITMAP) {
      fprintf(stderr, "bare_picture: no picture in setup.dat\n");
      allegro_exit();
      return 1;
   }
   blit((BITMAP *)dat[0].dat, screen, 0, 0, 7, 32, 436, 256);
   for (;;)
      pause();
}
END_OF_MAIN()
