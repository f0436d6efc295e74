/* Photon boxes and buttons: the look is drawn here, the behaviour is the
 * stock d_button_proc's. */
#include "photon.h"

namespace photon {

/* A sunken frame filled with the background grey.
 * Reads x, y, w, h. */
int d_davuriv_box_proc(int msg, DIALOG *d, int)
{
   BITMAP *gui_bmp = gui_get_screen();
   /* a box has no behaviour: it never takes focus, keys or clicks */
   if (msg == MSG_DRAW)
      photon_box(gui_bmp, d->x, d->y, d->w, d->h, normal);
   return D_O_K;
}

/* The same as the box: the photon look has no drop shadow.
 * Reads x, y, w, h. */
int d_davuriv_shadow_box_proc(int msg, DIALOG *d, int c)
{
   return d_davuriv_box_proc(msg, d, c);
}

/* A bevelled, gradient-faced button inside a sunken frame.
 * Reads x, y, w, h, flags (D_SELECTED pressed; the rest go to the label), dp (label or NULL). */
int d_davuriv_button_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      bool pressed = d->flags & D_SELECTED;
      int light = pressed ? button_border_gray : white;
      int dark = pressed ? white : button_border_gray;
      int shift = pressed ? 1 : 0;
      int x2 = d->x + d->w - 3, y2 = d->y + d->h - 3;

      photon_container(gui_bmp, d->x, d->y, d->w, d->h);
      /* dark lines last, so they own the two corners the bevel shares */
      hline(gui_bmp, d->x + 2, d->y + 2, x2, light);
      vline(gui_bmp, d->x + 2, d->y + 2, y2, light);
      hline(gui_bmp, d->x + 2, y2, x2, dark);
      vline(gui_bmp, x2, d->y + 2, y2, dark);
      rectgouraud(gui_bmp, d->x + 3, d->y + 3, d->x + d->w - 4, d->y + d->h - 4,
                  &button_gray_range, 0);

      if (d->dp)
         photon_textout(gui_bmp, static_cast<const char *>(d->dp), d->x + d->w / 2 + shift,
                        d->y + d->h / 2 - text_height(font) / 2 + shift, d->flags, TRUE);
      return D_O_K;
   }

   return d_button_proc(msg, d, c);
}

/* The push button looks like the button; the callback is the interface's.
 * Reads what the button reads. */
int d_davuriv_push_proc(int msg, DIALOG *d, int c)
{
   return d_davuriv_button_proc(msg, d, c);
}

} // namespace photon
