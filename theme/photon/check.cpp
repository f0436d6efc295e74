/* Photon check box, radio button and icon button: drawn here, behaving as
 * the stock button and radio button. */
#include "photon.h"

namespace photon {

namespace {

/* The label of a check box or radio button: left-aligned 20 pixels in,
 * centred on the row y. */
void side_label(DIALOG *d, int y)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (d->dp)
      photon_textout(gui_bmp, static_cast<const char *>(d->dp), d->x + 20,
                     y - text_height(font) / 2, d->flags, 0);
}

} // namespace

/* A 14 by 14 sunken box with a cross when selected, and a label to its right.
 * Reads x, y, w, h, flags (D_SELECTED ticks it; the rest go to the label), dp (label or NULL). */
int d_davuriv_check_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      int x = d->x, y = d->y + d->h / 2;

      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, normal);
      photon_container(gui_bmp, x + 3, y - 7, 14, 14);
      rectfill(gui_bmp, x + 5, y - 5, x + 14, y + 4, white);

      if (d->flags & D_SELECTED) {
         /* grey fringes first, the black diagonals over them */
         line(gui_bmp, x + 6, y - 3, x + 12, y + 3, check_gray1);
         line(gui_bmp, x + 7, y - 4, x + 13, y + 2, check_gray1);
         line(gui_bmp, x + 6, y + 2, x + 12, y - 4, check_gray1);
         line(gui_bmp, x + 7, y + 3, x + 13, y - 3, check_gray1);
         line(gui_bmp, x + 6, y - 4, x + 13, y + 3, check_black);
         line(gui_bmp, x + 6, y + 3, x + 13, y - 4, check_black);
      }
      else {
         rect(gui_bmp, x + 6, y - 4, x + 13, y + 3, check_gray2);
      }

      side_label(d, y);
      return D_O_K;
   }

   return d_button_proc(msg, d, c);
}

/* A round button from the generated bitmaps, and a label to its right.
 * Reads x, y, w, h, flags (D_SELECTED picks the bitmap; the rest go to the label), dp (label or NULL). */
int d_davuriv_radio_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      int y = d->y + d->h / 2;
      BITMAP *bmp = (d->flags & D_SELECTED) ? radio_sel_bmp : radio_bmp;

      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, normal);
      /* opaque copy: the bitmaps' corners are the same grey as the
       * background; a bitmap the theme could not make is left out */
      if (bmp)
         blit(bmp, gui_bmp, 0, 0, d->x + 3, y - 7, bmp->w, bmp->h);

      side_label(d, y);
      return D_O_K;
   }

   /* d1 is the group the stock procedure releases */
   return d_radio_proc(msg, d, c);
}

/* A picture scaled into a sunken frame; the same in every state.
 * Reads x, y, w, h, dp (BITMAP *, drawn masked; NULL draws the frame only). */
int d_davuriv_icon_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      photon_container(gui_bmp, d->x, d->y, d->w, d->h);
      if (d->dp)
         stretch_sprite(gui_bmp, static_cast<BITMAP *>(d->dp), d->x + 2, d->y + 2, d->w - 4, d->h - 4);
      return D_O_K;
   }

   return d_davuriv_button_proc(msg, d, c);
}

} // namespace photon
