/* Another Allegro 4 program using the installed theme, written in C and built
 * with nothing but `pkg-config --cflags --libs zelk`.  It draws a themed
 * button into a memory screen and exits 0 when the photon look was there. */
#include <allegro.h>
#include <zelk/zelk.h>
#include <zelk/photon/davuriv.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

static int fails = 0;

static void check(int ok, const char *what)
{
   if (!ok) {
      fprintf(stderr, "consumer: %s\n", what);
      fails++;
   }
}

int main(void)
{
   /* the dialog loop this program would run: linking it proves it is there */
   int (*volatile run)(DIALOG *, int) = zelk_do_dialog;
   const int fill = 0x123456;
   DIALOG button[] = {
      { d_zelk_button_proc, 10, 10, 80, 24, 0, 0, 0, 0, 0, 0, (void *)"OK", NULL, NULL },
      { NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL },
   };
   int x, y, inside = 0, outside = 0, ink = 0, after = 0;

   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      fprintf(stderr, "consumer: no Allegro\n");
      return 1;
   }
   set_color_depth(32);
   screen = create_bitmap(100, 44);
   clear_to_color(screen, fill);

   zelk_init(davuriv_theme);
   check(zelk_fg_color == makecol(0, 0, 0), "the theme's text colour is not black");
   check(zelk_bg_color == davuriv_bg_color, "zelk_bg_color is not the theme's");
   check(zelk_bg_color == makecol(216, 216, 216), "the theme's background is not the photon grey");
   check(button[0].proc(MSG_DRAW, &button[0], 0) == D_O_K, "drawing the button did not answer D_O_K");

   for (y = 0; y < screen->h; y++)
      for (x = 0; x < screen->w; x++) {
         int in = x >= 10 && x < 90 && y >= 10 && y < 34;
         int drawn = getpixel(screen, x, y) != fill;
         if (in && drawn)
            inside++;
         if (in && getpixel(screen, x, y) == makecol(0, 0, 0))
            ink++;
         if (!in && drawn)
            outside++;
      }
   /* the sunken frame leaves two corner pixels as they were */
   check(inside >= 80 * 24 - 2, "the button did not cover its rectangle");
   check(ink > 0, "the button's label is not drawn in black");
   check(outside == 0, "the button drew outside its rectangle");

   /* with no theme installed a themed row draws nothing */
   zelk_shutdown();
   clear_to_color(screen, fill);
   check(button[0].proc(MSG_DRAW, &button[0], 0) == D_O_K, "a row with no theme did not answer D_O_K");
   for (y = 0; y < screen->h; y++)
      for (x = 0; x < screen->w; x++)
         after += getpixel(screen, x, y) != fill;
   check(after == 0, "a row drew with no theme installed");

   destroy_bitmap(screen);
   screen = NULL;
   (void)run;
   printf("consumer: %s\n", fails ? "FAILED" : "ok");
   return fails ? 1 : 0;
}
/* Allegro's entry point on Windows, where <allegro.h> renames main */
END_OF_MAIN()
