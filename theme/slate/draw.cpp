/* The slate drawing helpers: clipping to a row, framed areas, text and the
 * scroll bar of lists and text boxes. */
#include "slate.h"
#include <algorithm>

namespace slate {

ClipTo::ClipTo(BITMAP *bmp, int x, int y, int w, int h) : bmp(bmp)
{
   state = get_clip_state(bmp);
   get_clip_rect(bmp, &l, &t, &r, &b);
   /* with clipping off the old rectangle means nothing: start from the
    * whole bitmap */
   if (!state)
      set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
   set_clip_state(bmp, TRUE);
   add_clip_rect(bmp, x, y, x + w - 1, y + h - 1);
}

ClipTo::~ClipTo()
{
   set_clip_rect(bmp, l, t, r, b);
   set_clip_state(bmp, state);
}

void frame(BITMAP *bmp, int x, int y, int w, int h, int fill, int edge)
{
   rectfill(bmp, x, y, x + w - 1, y + h - 1, fill);
   rect(bmp, x, y, x + w - 1, y + h - 1, edge);
}

int text_colour(int flags)
{
   return col((flags & D_DISABLED) ? TEXT_DISABLED : TEXT);
}

void label(BITMAP *bmp, const char *s, int x, int y, int colour, int centre)
{
   /* & marks a shortcut: the library underlines the next character */
   gui_textout_ex(bmp, s, x, y, colour, -1, centre);
}

void scroll_bar(BITMAP *bmp, int x, int y, int w, int h, int listsize, int offset, int visible)
{
   rectfill(bmp, x, y, x + w - 1, y + h - 1, col(SURFACE));
   if (listsize <= 0)
      return;
   int len = std::max(4, (h * visible + listsize / 2) / listsize);
   int pos = offset > 0 ? (h * offset + listsize / 2) / listsize : 0;
   pos = std::clamp(pos, 0, std::max(0, h - len));
   rectfill(bmp, x + 1, y + pos, x + w - 2, y + std::min(h, pos + len) - 1, col(BORDER));
}

} // namespace slate
