/* The slate edit field, list, text list and text box.  They draw; the
 * library's stock procedures do everything else. */
#include "slate.h"
#include <algorithm>

namespace slate {

namespace {

/* The list's dp: called with -1 it stores the item count, with an index
 * it returns that item's text. */
typedef const char *(*list_getter)(int index, int *list_size);

constexpr int bar_width = 8;

/* Width of character c in the font. */
int char_width(int c)
{
   char buf[16];
   usetc(buf + usetc(buf, c), 0);
   return text_length(font, buf);
}

int edge(int flags)
{
   return col((flags & D_GOTFOCUS) ? ACCENT : BORDER);
}

} // namespace

/* Single-line edit field, scrolled so that the cursor stays in view.
 * Reads dp (text), d2 (cursor, clamped here as the stock one does), flags, x, y, w, h. */
int d_slate_edit_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      const char *s = static_cast<const char *>(d->dp);
      int len = ustrlen(s);
      int fh = text_height(font);
      int ty = d->y + (d->h - fh) / 2;
      int room = d->w - 8;

      d->d2 = std::clamp(d->d2, 0, len);
      /* the first character shown: as many before the cursor as fit, with
       * room for the cursor's own character (a space at the end) */
      int first = d->d2;
      int used = char_width(d->d2 < len ? ugetat(s, d->d2) : ' ');
      while (first > 0 && used + char_width(ugetat(s, first - 1)) <= room)
         used += char_width(ugetat(s, --first));

      frame(gui_bmp, d->x, d->y, d->w, d->h, col(FIELD), edge(d->flags));
      int x = d->x + 4;
      for (int p = first; p <= len && x < d->x + d->w - 4; p++) {
         if (p == d->d2 && (d->flags & D_GOTFOCUS))
            vline(gui_bmp, x - 1, ty - 1, ty + fh, col(ACCENT));
         if (p == len)
            break;
         char buf[16];
         usetc(buf + usetc(buf, ugetat(s, p)), 0);
         textout_ex(gui_bmp, font, buf, x, ty, text_colour(d->flags), -1);
         x += text_length(font, buf);
      }
      return D_O_K;
   }
   return d_edit_proc(msg, d, c);
}

/* List box: the current and the picked items on the selection colour.
 * Reads dp (getter), dp2 (picked bytes or NULL), d1 (current), d2 (top), flags, x, y, w, h. */
int d_slate_list_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      list_getter get = reinterpret_cast<list_getter>(d->dp);
      const char *picked = static_cast<const char *>(d->dp2);
      int fh = text_height(font);
      int n = 0;
      get(-1, &n);
      /* the stock procedure's rows: two pixels in, one font height each */
      int height = std::max(0, (d->h - 4) / fh);
      bool bar = n > height;
      int xr = d->x + d->w - 3 - (bar ? bar_width : 0);

      frame(gui_bmp, d->x, d->y, d->w, d->h, col(FIELD), edge(d->flags));
      for (int i = 0; i < height && d->d2 + i < n; i++) {
         int idx = d->d2 + i;
         int ry = d->y + 2 + i * fh;
         bool selected = idx == d->d1 || (picked && idx >= 0 && picked[idx]);
         const char *text = idx >= 0 ? get(idx, nullptr) : nullptr;
         ClipTo item(gui_bmp, d->x + 2, ry, xr - d->x - 1, fh);
         if (selected)
            rectfill(gui_bmp, d->x + 2, ry, xr, ry + fh - 1, col(SELECTION));
         int fg = (d->flags & D_DISABLED) ? col(TEXT_DISABLED)
                : selected ? col(SELECTION_TEXT) : col(TEXT);
         if (text)
            textout_ex(gui_bmp, font, text, d->x + 4, ry, fg, -1);
      }
      if (bar)
         scroll_bar(gui_bmp, d->x + d->w - 2 - bar_width, d->y + 2, bar_width, d->h - 4, n, d->d2, height);
      return D_O_K;
   }
   return d_list_proc(msg, d, c);
}

/* List box with type-ahead: looks like the list.
 * Reads what d_slate_list_proc reads. */
int d_slate_text_list_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW)
      return d_slate_list_proc(MSG_DRAW, d, c);
   return d_text_list_proc(msg, d, c);
}

/* Multi-line text box.  The stock procedure lays the text out and draws it
 * in slate's colours; its frame and scroll bar are drawn over in slate's.
 * Reads dp (text), d2 (top line), flags (D_SELECTED: no word wrap), x, y, w, h;
 * stores the line count in d1 and resets d2 when all fits, as the stock one does. */
int d_slate_textbox_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      DIALOG look = *d;
      look.fg = text_colour(d->flags);
      look.bg = col(FIELD);
      look.flags &= ~(D_DISABLED | D_GOTFOCUS);
      d_textbox_proc(MSG_DRAW, &look, 0);
      d->d1 = look.d1;
      d->d2 = look.d2;

      int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
      rect(gui_bmp, d->x, d->y, x2, y2, edge(d->flags));
      rect(gui_bmp, d->x + 1, d->y + 1, x2 - 1, y2 - 1, col(FIELD));
      int height = (d->h - 8) / text_height(font);
      if (d->d1 > height) {
         /* the stock bar takes the 13 columns at the right */
         rectfill(gui_bmp, x2 - 12, d->y + 1, x2 - 1, y2 - 1, col(FIELD));
         scroll_bar(gui_bmp, x2 - 1 - bar_width, d->y + 2, bar_width, d->h - 4, d->d1, d->d2, height);
      }
      return D_O_K;
   }
   return d_textbox_proc(msg, d, c);
}

} // namespace slate
