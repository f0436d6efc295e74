/* The slate window frame: decoration under the rows drawn inside it. */
#include "slate.h"

namespace slate {

/* An outlined panel with a dark title bar; nothing but drawing.
 * Reads x, y, w, h and dp (the title, or NULL). */
int d_slate_window_proc(int msg, DIALOG *d, int c)
{
   if (msg != MSG_DRAW)
      return d_box_proc(msg, d, c);

   BITMAP *gui_bmp = gui_get_screen();
   ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
   int x2 = d->x + d->w - 1;
   int bar = text_height(font) + 10;

   frame(gui_bmp, d->x, d->y, d->w, d->h, col(BACKGROUND), col(BORDER));
   rectfill(gui_bmp, d->x + 1, d->y + 1, x2 - 1, d->y + bar, col(TITLE));
   hline(gui_bmp, d->x + 1, d->y + bar + 1, x2 - 1, col(BORDER));
   if (d->dp)
      textout_centre_ex(gui_bmp, font, static_cast<const char *>(d->dp), d->x + d->w / 2,
                        d->y + 6, col(TEXT), -1);
   return D_O_K;
}

} // namespace slate
