/* The photon edit field, list, text list and text box.  They draw; the
 * library's stock procedures do everything else. */
#include "photon.h"
#include "../allegro_internals.h"

namespace photon {

namespace {

/* The list's dp: called with -1 it stores the item count, with an index
 * it returns that item's text. */
typedef const char *(*list_getter)(int index, int *list_size);

/* Makes buf the one-character string of c and returns its width. */
int one_char(char *buf, int c)
{
   usetc(buf + usetc(buf, c), 0);
   return text_length(font, buf);
}

} // namespace

/* Frame of the list and the text box, with a vertical scroll bar when
 * listsize entries don't fit in height.  Reads x, y, w, h. */
void photon_draw_scrollable_frame(DIALOG *d, int listsize, int offset, int height)
{
   BITMAP *gui_bmp = gui_get_screen();
   int x = d->x, y = d->y, w = d->w, h = d->h;

   photon_container(gui_bmp, x, y, w, h);
   /* listsize 0 with a negative height (a row shorter than its frame)
    * would divide by zero below */
   if (listsize <= height || listsize <= 0)
      return;

   rect(gui_bmp, x + w - 13, y + 1, x + w - 2, y + h - 2, container_black);
   rectfill(gui_bmp, x + w - 12, y + 2, x + w - 3, y + h - 3, scrollbar_gray1);

   int pos = offset > 0 ? (offset * (h - 4) + listsize / 2) / listsize : 0;
   int len = (height * (h - 4) + listsize / 2) / listsize;
   photon_scrollbar(gui_bmp, x + w - 12, y + 2, 10, h - 4, TRUE, pos, len);
}

/* Single-line edit field.
 * Reads dp (text), d2 (cursor, clamped here), flags, x, y, w. */
int d_davuriv_edit_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      const char *s = static_cast<const char *>(d->dp);
      int l = ustrlen(s);
      int fh = text_height(font);
      int x = d->x, y = d->y, w = d->w;
      int fg = (d->flags & D_DISABLED) ? shadow : black;
      char buf[16];
      int width;

      /* at the end, room for a space that carries the caret */
      if (d->d2 >= l) {
         d->d2 = l;
         width = one_char(buf, ' ') + 2;
      }
      else
         width = 2;

      /* how many characters up to the cursor fit */
      int count = 0;
      for (int b = d->d2; b >= 0; b--) {
         width += one_char(buf, ugetat(s, b));
         count++;
         if (width > w - 4)
            break;
      }

      int first = 0, last = l;
      if (width > w - 2) {
         /* scrolled: the view ends with the cursor's character */
         first = d->d2 - count + 2;
         last = d->d2;
      }

      photon_box(gui_bmp, x, y, w, fh + 8, edit_white);
      hline(gui_bmp, x + 2, y + 2, x + w - 3, edit_gray);
      vline(gui_bmp, x + 2, y + 2, y + fh + 5, edit_gray);

      int xo = 4;
      for (int p = first; p <= last; p++) {
         int ch = ugetat(s, p);
         int wp = one_char(buf, ch ? ch : ' ');
         textout_ex(gui_bmp, font, buf, x + xo, y + 4, fg, edit_white);
         if (p == d->d2 && (d->flags & D_GOTFOCUS))
            vline(gui_bmp, x + xo - 1, y + 3, y + fh + 5, black);
         xo += wp;
         if (xo + wp > w - 4)
            break;
      }

      if (d->flags & D_GOTFOCUS)
         hline(gui_bmp, x + 4, y + fh + 4, x + w - 5, highlight);
      return D_O_K;
   }
   return d_edit_proc(msg, d, c);
}

/* List box.
 * Reads dp (getter), dp2 (selection bytes or NULL), d1 (current), d2 (top),
 * x, y, w, h. */
int d_davuriv_list_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      list_getter get = reinterpret_cast<list_getter>(d->dp);
      const char *sel = static_cast<const char *>(d->dp2);
      int fh = text_height(font);
      int x = d->x, y = d->y, w = d->w, h = d->h;
      int n = 0;
      char s[1024];

      get(-1, &n);
      int height = (h - 4) / fh;
      bool bar = n > height;
      int xr = x + w - (bar ? 14 : 3);
      int room = MAX(w - 1 - (bar ? 22 : 10), 1);

      for (int i = 0; i < height; i++) {
         int idx = d->d2 + i;
         int ry = y + 2 + i * fh;
         if (idx >= n) {
            rectfill(gui_bmp, x + 2, ry, xr, ry + fh - 1, list_white);
            continue;
         }
         bool selected = idx == d->d1 || (sel && sel[idx]);
         int fg = selected ? list_white : black;
         int bg = selected ? list_green : list_white;

         const char *text = get(idx, nullptr);
         ustrzcpy(s, sizeof(s), text ? text : "");
         rectfill(gui_bmp, x + 2, ry, x + 9, ry + fh - 1, bg);
         for (int len = ustrlen(s); text_length(font, s) >= room; )
            usetat(s, --len, 0);
         textout_ex(gui_bmp, font, s, x + 10, ry, fg, bg);
         int tx = x + 10 + text_length(font, s);
         if (tx <= xr)
            rectfill(gui_bmp, tx, ry, xr, ry + fh - 1, bg);
      }

      if (y + 2 + height * fh <= y + h - 3)
         rectfill(gui_bmp, x + 2, y + 2 + height * fh, xr, y + h - 3, list_white);

      photon_draw_scrollable_frame(d, n, d->d2, height);
      return D_O_K;
   }
   return d_list_proc(msg, d, c);
}

/* List box with type-ahead: looks like the list.
 * Reads what d_davuriv_list_proc reads. */
int d_davuriv_text_list_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW)
      return d_davuriv_list_proc(MSG_DRAW, d, c);
   return d_text_list_proc(msg, d, c);
}

/* Multi-line text box; the library lays the text out.
 * Reads dp (text), d2 (top line, reset when all fits), flags, x, y, w, h;
 * stores the line count in d1. */
int d_davuriv_textbox_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      char *text = static_cast<char *>(d->dp);
      int fg = (d->flags & D_DISABLED) ? gui_mg_color : black;
      int height = (d->h - 8) / text_height(font);
      int wrap_words = !(d->flags & D_SELECTED);
      int disabled = d->flags & D_DISABLED;

      /* first pass only counts the lines */
      zelk::draw_textbox(text, &d->d1, 0, d->d2, wrap_words, 8,
                         d->x, d->y, d->w, d->h, disabled, 0, 0, 0);

      int narrowing = 0;
      if (d->d1 > height)
         narrowing = 11;
      else
         d->d2 = 0;

      zelk::draw_textbox(text, &d->d1, 1, d->d2, wrap_words, 8,
                         d->x, d->y, d->w - narrowing, d->h, disabled,
                         fg, white, gui_mg_color);

      photon_draw_scrollable_frame(d, d->d1, d->d2, height);
      return D_O_K;
   }
   return d_textbox_proc(msg, d, c);
}

} // namespace photon
