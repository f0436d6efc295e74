/* Slate menus: bars and pop-ups, drawn through the library's menu hooks
 * that the theme's init installs, in the stock menu's layout. */
#include "slate.h"
#include "../menu_text.h"

namespace slate {

void draw_menu(int x, int y, int w, int h)
{
   frame(gui_get_screen(), x, y, w, h, col(SURFACE), col(BORDER));
}

/* One item: the selection colour under the item the pointer or the keys
 * are on, the shortcut text after a tab right-aligned.
 * Reads the MENU's text, child and flags. */
void draw_menu_item(MENU *m, int x, int y, int w, int h, int bar, int sel)
{
   BITMAP *gui_bmp = gui_get_screen();
   int fh = text_height(font);
   bool disabled = m->flags & D_DISABLED;
   bool lit = sel && !disabled;
   int fg = col(disabled ? TEXT_DISABLED : lit ? SELECTION_TEXT : TEXT);

   rectfill(gui_bmp, x, y, x + w - 1, y + h - 1, col(lit ? SELECTION : SURFACE));
   if (!ugetc(m->text)) {
      hline(gui_bmp, x + 2, y + h / 2, x + w - 3, col(BORDER));
      return;
   }

   char left[256];
   const char *right = zelk::menu_text_left(m->text, left, sizeof left);
   label(gui_bmp, left, x + 8, y + 1, fg, FALSE);
   if (right)
      label(gui_bmp, right, x + w - gui_strlen(right) - 10, y + 1, fg, FALSE);

   if (m->child && !bar) {
      int my = y + fh / 2;
      triangle(gui_bmp, x + w - 8, my - 3, x + w - 8, my + 5, x + w - 4, my + 1, fg);
   }
   if (m->flags & D_SELECTED) {
      line(gui_bmp, x + 1, y + fh / 2 + 1, x + 3, y + fh + 1, fg);
      line(gui_bmp, x + 3, y + fh + 1, x + 6, y + 2, fg);
   }
}

/* Menu bar; the hooks draw it.
 * Reads what d_menu_proc reads (dp: the MENU array). */
int d_slate_menu_proc(int msg, DIALOG *d, int c)
{
   return d_menu_proc(msg, d, c);
}

} // namespace slate
