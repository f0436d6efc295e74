/* Photon slider: a track with end caps, tick marks and a bevelled handle;
 * the value, keys, mouse and change callback are the stock slider's. */
#include "photon.h"
#include <algorithm>
#include <cstdint>

namespace photon {

namespace {

/* Offset of the handle from the start of the track, for the value d2 of
 * 0..d1 on a track of len pixels: 1 at d2 = 0, len - 14 at d2 = d1.
 * 16.16 fixed point with the ratio truncated before the multiplication,
 * rounded half up; 64-bit so that any d2 is defined. */
int handle_pos(int len, int d1, int d2)
{
   std::int64_t ratio = (std::int64_t(len - 15) * 65536) / d1;
   std::int64_t v = ratio * d2;
   std::int64_t p = (v >> 16) + ((v >> 15) & 1);
   /* a value far outside 0..d1 puts the handle far off the track; keep it
    * there without letting screen coordinates overflow */
   constexpr std::int64_t far = 1 << 28;
   return int(std::clamp(p, -far, far)) + 1;
}

} // namespace

/* A slider, vertical when h >= w; the same look in every state.
 * Reads x, y, w, h, d1 (largest value), d2 (value); dp2/dp3 are the stock procedure's. */
int d_davuriv_slider_proc(int msg, DIALOG *d, int c)
{
   BITMAP *gui_bmp = gui_get_screen();
   if (msg == MSG_DRAW) {
      int x = d->x, y = d->y, w = d->w, h = d->h;
      bool vertical = h >= w;
      int len = vertical ? h : w;
      int cx = x + w / 2, cy = y + h / 2;
      /* track lines from the outer edge inward, then the light one */
      const int track[] = { check_gray2, slider_gray2, slider_gray1, container_black, slider_white1 };

      rectfill(gui_bmp, x, y, x + w - 1, y + h - 1, normal);

      /* ticks every s pixels, plus one at the far end; a track too short
       * for one spacing (q = 0) gets none */
      int q = (len - 2) / 15;
      int s = q > 0 ? (len - 2) / q : 0;

      if (vertical) {
         for (int i = 0; i < 5; i++)
            vline(gui_bmp, cx - 3 + i, y + 1, y + h - 2, track[i]);
         hline(gui_bmp, cx - 1, y, cx, slider_gray2);
         hline(gui_bmp, cx - 1, y + h - 1, cx, slider_gray2);
         if (q > 0) {
            for (int k = 0; k < q; k++)
               photon_slider_mark(gui_bmp, x + w - 3, y + 1 + k * s);
            photon_slider_mark(gui_bmp, x + w - 3, y + h - 2);
         }
         /* value 0 at the bottom; no handle without a range */
         if (d->d1)
            photon_slider_cursor(gui_bmp, x, y + h - handle_pos(len, d->d1, d->d2) - 13, w, 13, TRUE);
      }
      else {
         for (int i = 0; i < 5; i++)
            hline(gui_bmp, x + 1, cy - 3 + i, x + w - 2, track[i]);
         vline(gui_bmp, x, cy - 1, cy, slider_gray2);
         vline(gui_bmp, x + w - 1, cy - 1, cy, slider_gray2);
         if (q > 0) {
            for (int k = 0; k < q; k++)
               photon_slider_mark(gui_bmp, x + 1 + k * s, y + h - 3);
            photon_slider_mark(gui_bmp, x + w - 2, y + h - 3);
         }
         if (d->d1)
            photon_slider_cursor(gui_bmp, x + handle_pos(len, d->d1, d->d2), y, 13, h, 0);
      }
      return D_O_K;
   }

   return d_slider_proc(msg, d, c);
}

} // namespace photon
