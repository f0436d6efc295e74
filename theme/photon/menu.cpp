/* Photon menus: bars and pop-ups, drawn through the library's menu hooks
 * that davuriv_init installs. */
#include "photon.h"
#include "../menu_text.h"

namespace photon {

int last_x, last_y, last_w, last_h, menu_done;

/* Box of a menu: outline, bevel and inside (gradient for a bar). */
void photon_do_draw_menu(int x, int y, int w, int h, int bar)
{
   BITMAP *gui_bmp = gui_get_screen();
   rect(gui_bmp, x, y, x + w - 1, y + h - 1, container_black);
   hline(gui_bmp, x + 1, y + 1, x + w - 2, white);
   vline(gui_bmp, x + 1, y + 1, y + h - 2, white);
   hline(gui_bmp, x + 1, y + h - 2, x + w - 2, check_gray1);
   vline(gui_bmp, x + w - 2, y + 1, y + h - 2, check_gray1);
   if (bar)
      rectgouraud(gui_bmp, x + 2, y + 2, x + w - 3, y + h - 3, &menu_gray_range, 0);
   else
      rectfill(gui_bmp, x + 2, y + 2, x + w - 3, y + h - 3, menu_gray_to);
}

/* The library announces a whole menu before its items.  Whether it is a
 * bar is only known with the first item, so the box waits for that. */
void photon_draw_menu(int x, int y, int w, int h)
{
   menu_done = 0;
   last_x = x;
   last_y = y;
   last_w = w;
   last_h = h;
}

/* One item of the announced menu, and its box if not drawn yet.
 * Reads the MENU's text, child and flags. */
void photon_draw_menu_item(MENU *m, int x, int y, int w, int h, int bar, int sel)
{
   BITMAP *gui_bmp = gui_get_screen();
   int fh = text_height(font);

   /* once per announced menu: single-item redraws must not paint over
    * the other items */
   if (!menu_done) {
      photon_do_draw_menu(last_x, last_y, last_w, last_h, bar);
      menu_done = TRUE;
   }

   if (!ugetc(m->text)) {
      /* separator */
      hline(gui_bmp, x, y + fh / 2 - 1, x + w - 1, check_gray1);
      hline(gui_bmp, x, y + fh / 2, x + w - 1, container_black);
      hline(gui_bmp, x, y + fh / 2 + 1, x + w - 1, white);
   }
   else {
      if (bar && sel) {
         rect(gui_bmp, x + 6, y, x + w - 4, y + h, container_black);
         hline(gui_bmp, x + 7, y + 1, x + w - 5, white);
         vline(gui_bmp, x + 7, y + 1, y + h - 2, white);
         hline(gui_bmp, x + 7, y + h - 1, x + w - 5, check_gray1);
         vline(gui_bmp, x + w - 5, y, y + h - 1, check_gray1);
         rectgouraud(gui_bmp, x + 8, y + 2, x + w - 6, y + h - 2, &scrollbar_gray_range, 0);
      }
      else if (bar) {
         hline(gui_bmp, x + 6, y, x + w - 4, white);
         hline(gui_bmp, x + 6, y + h - 1, x + w - 4, check_gray1);
         rectgouraud(gui_bmp, x + 6, y + 1, x + w - 4, y + h - 2, &menu_gray_range, 0);
      }
      else if (!(m->flags & D_DISABLED)) {
         /* a disabled item lets the box show through */
         rectfill(gui_bmp, x + 3, y + 1, x + w - 5, y + h - 4, sel ? highlight : menu_gray_from);
      }

      char left[256];
      const char *right = zelk::menu_text_left(m->text, left, sizeof left);
      photon_textout(gui_bmp, left, bar ? x + 9 : x + 4, y + 1, m->flags, 0);
      if (right)
         photon_textout(gui_bmp, right, x + w - gui_strlen(right) - 15, y + 1, m->flags, 0);

      if (m->child && !bar && menu_arrow_bmp)
         draw_sprite(gui_bmp, menu_arrow_bmp, x + w - 12, y + (h - menu_arrow_bmp->h - 1) / 2);
   }

   /* check mark, on any kind of item */
   if (m->flags & D_SELECTED) {
      line(gui_bmp, x + w - 10, y + fh / 2, x + w - 8, y + fh, checked_gray);
      line(gui_bmp, x + w - 8, y + fh, x + w - 5, y + 1, checked_gray);
   }
}

/* Menu bar; the hooks draw it.
 * Reads what d_menu_proc reads (dp: the MENU array). */
int d_davuriv_menu_proc(int msg, DIALOG *d, int c)
{
   return d_menu_proc(msg, d, c);
}

} // namespace photon
