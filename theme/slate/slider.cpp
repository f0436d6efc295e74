/* Slate slider: a thin track, filled with the accent up to a flat handle;
 * the value, keys, mouse and change callback are the stock slider's. */
#include "slate.h"
#include <algorithm>
#include <cstdint>

namespace slate {

/* A slider, vertical when h >= w (value 0 at the bottom).
 * Reads x, y, w, h, d1 (largest value), d2 (value), flags (D_GOTFOCUS, D_DISABLED). */
int d_slate_slider_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      int x = d->x, y = d->y, w = d->w, h = d->h;
      bool vertical = h >= w;
      bool disabled = d->flags & D_DISABLED;
      int len = vertical ? h : w;
      constexpr int handle = 8;
      int fill = col(disabled ? BORDER : ACCENT);
      int knob = col((d->flags & D_GOTFOCUS) ? ACCENT : disabled ? SURFACE : TEXT);

      rectfill(gui_bmp, x, y, x + w - 1, y + h - 1, col(BACKGROUND));
      /* no handle without a range; a value outside 0..d1 sits at an end */
      int pos = -1;
      if (d->d1 > 0) {
         std::int64_t v = std::clamp(d->d2, 0, d->d1);
         pos = int(v * std::max(0, len - handle) / d->d1);
      }

      if (vertical) {
         int cx = x + w / 2;
         rectfill(gui_bmp, cx - 1, y, cx, y + h - 1, col(BORDER));
         if (pos >= 0) {
            int top = y + h - handle - pos;
            rectfill(gui_bmp, cx - 1, top, cx, y + h - 1, fill);
            rectfill(gui_bmp, x, top, x + w - 1, top + handle - 1, knob);
            rect(gui_bmp, x, top, x + w - 1, top + handle - 1, col(FIELD));
         }
      }
      else {
         int cy = y + h / 2;
         rectfill(gui_bmp, x, cy - 1, x + w - 1, cy, col(BORDER));
         if (pos >= 0) {
            rectfill(gui_bmp, x, cy - 1, x + pos, cy, fill);
            rectfill(gui_bmp, x + pos, y, x + pos + handle - 1, y + h - 1, knob);
            rect(gui_bmp, x + pos, y, x + pos + handle - 1, y + h - 1, col(FIELD));
         }
      }
      return D_O_K;
   }
   return d_slider_proc(msg, d, c);
}

} // namespace slate
