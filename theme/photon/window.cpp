/* The photon window frame: decoration under the rows drawn inside it. */
#include "photon.h"

namespace photon {

/* Framed window with a blue title bar; nothing but drawing.
 * Reads x, y, w, h and dp (the title, or NULL). */
int d_davuriv_window_proc(int msg, DIALOG *d, int)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg != MSG_DRAW)
      return D_O_K;

   int x = d->x, y = d->y, w = d->w, h = d->h;

   rect(gui_bmp, x, y, x + w - 1, y + h - 1, black);
   rect(gui_bmp, x + 1, y + 1, x + w - 2, y + h - 2, window_black);

   /* bevel rings, no top lines: the title bar covers those rows */
   const int ring[3][3] = {
      { white, window_gray, window_gray },
      { menu_gray_to, menu_gray_to, menu_gray_to },
      { window_gray, white, white },
   };
   for (int i = 0; i < 3; i++) {
      int n = i + 2;
      vline(gui_bmp, x + n, y + n, y + h - 1 - n, ring[i][0]);
      hline(gui_bmp, x + n, y + h - 1 - n, x + w - 1 - n, ring[i][1]);
      vline(gui_bmp, x + w - 1 - n, y + n, y + h - 1 - n, ring[i][2]);
   }

   hline(gui_bmp, x + 2, y + 2, x + w - 3, window_blue1);
   hline(gui_bmp, x + 2, y + 3, x + w - 3, window_blue2);
   hline(gui_bmp, x + 2, y + 4, x + w - 3, window_blue3);
   hline(gui_bmp, x + 2, y + 5, x + w - 3, window_blue2);
   rectgouraud(gui_bmp, x + 2, y + 6, x + w - 3, y + 19, &window_blue_range, 0);
   hline(gui_bmp, x + 2, y + 20, x + w - 3, window_blue3);
   vline(gui_bmp, x + 2, y + 6, y + 20, window_blue1);
   vline(gui_bmp, x + w - 3, y + 6, y + 20, window_blue3);

   rectfill(gui_bmp, x + 5, y + 21, x + w - 6, y + h - 6, normal);

   if (d->dp) {
      int cl, ct, cr, cb;
      int clipping = get_clip_state(gui_bmp);
      get_clip_rect(gui_bmp, &cl, &ct, &cr, &cb);
      /* the title may run over the bar, up to the window's outer edge */
      set_clip_state(gui_bmp, TRUE);
      set_clip_rect(gui_bmp, x, y, x + w - 1, y + h - 1);
      textout_centre_ex(gui_bmp, font, static_cast<const char *>(d->dp), x + w / 2, y + 8, black, -1);
      set_clip_rect(gui_bmp, cl, ct, cr, cb);
      set_clip_state(gui_bmp, clipping);
   }
   return D_O_K;
}

} // namespace photon
