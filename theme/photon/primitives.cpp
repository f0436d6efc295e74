/* The photon drawing primitives: gradient, sunken frame, framed box, text
 * with the disabled and focus looks, scroll bar, slider mark and handle.
 * None of them clips, hides the mouse or keeps state. */
#include "photon.h"

namespace photon {

namespace {

/* One component at step i of a gradient of span steps. */
int blend(int c1, int c2, int i, int span)
{
   /* a single line has no span: it takes the first-end colour */
   if (span == 0)
      return c1;
   return c1 + ((c2 - c1) * i) / span;
}

int range_colour(const COLOR_RANGE *range, int i, int span)
{
   return makecol(blend(range->r1, range->r2, i, span),
                  blend(range->g1, range->g2, i, span),
                  blend(range->b1, range->b2, i, span));
}

} // namespace

void rectgouraud(BITMAP *bmp, int x1, int y1, int x2, int y2, const COLOR_RANGE *range, int vertical)
{
   /* one solid line per column (vertical) or per row; intermediate lines
    * round toward the first-end colour */
   if (vertical) {
      for (int i = x1; i <= x2; i++)
         vline(bmp, i, y1, y2, range_colour(range, i - x1, x2 - x1));
   }
   else {
      for (int j = y1; j <= y2; j++)
         hline(bmp, x1, j, x2, range_colour(range, j - y1, y2 - y1));
   }
}

void photon_container(BITMAP *bmp, int x, int y, int w, int h)
{
   rect(bmp, x + 1, y + 1, x + w - 2, y + h - 2, container_black);
   hline(bmp, x, y, x + w - 2, container_gray1);
   vline(bmp, x, y, y + h - 2, container_gray1);
   hline(bmp, x + 1, y + h - 1, x + w - 1, container_gray2);
   vline(bmp, x + w - 1, y + 1, y + h - 1, container_gray2);
   /* (x+w-1, y) and (x, y+h-1) stay as they were: the frame's rounded look */
}

void photon_box(BITMAP *bmp, int x, int y, int w, int h, int color)
{
   photon_container(bmp, x, y, w, h);
   rectfill(bmp, x + 2, y + 2, x + w - 3, y + h - 3, color);
}

void photon_textout(BITMAP *bmp, const char *s, int x, int y, int flags, int centre)
{
   if (flags & D_DISABLED) {
      /* embossed: a white copy one pixel down and right under the grey */
      gui_textout_ex(bmp, s, x + 1, y + 1, white, -1, centre);
      gui_textout_ex(bmp, s, x, y, shadow, -1, centre);
   }
   else {
      gui_textout_ex(bmp, s, x, y, black, -1, centre);
   }

   if (flags & D_GOTFOCUS) {
      /* measured on the string as given, & marks included */
      int th = text_height(font);
      int n = text_length(font, s);
      if (centre)
         hline(bmp, x - n / 2, y + th, x + n / 2 - 1, highlight);
      else
         hline(bmp, x, y + th, x + n - 1, highlight);
   }
}

void photon_scrollbar(BITMAP *bmp, int x, int y, int w, int h, int vertical, int pos, int len)
{
   int tx, ty, tw, th;

   /* dark edge along the top and the left of the track */
   hline(bmp, x, y, x + w - 1, scrollbar_gray2);
   vline(bmp, x, y, y + h - 1, scrollbar_gray2);

   /* black separators either side of the thumb; a grey one after that
    * only while it stays inside the bar */
   if (vertical) {
      hline(bmp, x, y + pos - 1, x + w - 1, black);
      hline(bmp, x, y + pos + len, x + w - 1, black);
      if (y + pos + len + 1 < y + h)
         hline(bmp, x, y + pos + len + 1, x + w - 1, scrollbar_gray2);
      tx = x;
      ty = y + pos;
      tw = w;
      th = len;
   }
   else {
      vline(bmp, x + pos - 1, y, y + h - 1, black);
      vline(bmp, x + pos + len, y, y + h - 1, black);
      if (x + pos + len + 1 < x + w)
         vline(bmp, x + pos + len + 1, y, y + h - 1, scrollbar_gray2);
      tx = x + pos;
      ty = y;
      tw = len;
      th = h;
   }

   /* the thumb: light top and left, border grey bottom and right, and a
    * gradient across the bar */
   hline(bmp, tx, ty, tx + tw - 1, white);
   vline(bmp, tx, ty, ty + th - 1, white);
   hline(bmp, tx, ty + th - 1, tx + tw - 1, button_border_gray);
   vline(bmp, tx + tw - 1, ty, ty + th - 1, button_border_gray);
   rectgouraud(bmp, tx + 1, ty + 1, tx + tw - 2, ty + th - 2, &scrollbar_gray_range, vertical);
}

void photon_slider_mark(BITMAP *bmp, int x, int y)
{
   putpixel(bmp, x, y, slider_white1);
   putpixel(bmp, x + 1, y, button_border_gray);
   putpixel(bmp, x, y + 1, button_border_gray);
   putpixel(bmp, x + 1, y + 1, slider_gray3);
}

void photon_slider_cursor(BITMAP *bmp, int x, int y, int w, int h, int vertical)
{
   rect(bmp, x, y, x + w - 2, y + h - 2, container_black);
   /* dark bevel first, so the light one wins the two corners they share */
   hline(bmp, x + 1, y + h - 3, x + w - 3, slider_gray4);
   vline(bmp, x + w - 3, y + 1, y + h - 3, slider_gray4);
   hline(bmp, x + 1, y + 1, x + w - 3, slider_white2);
   vline(bmp, x + 1, y + 1, y + h - 3, slider_white2);
   rectgouraud(bmp, x + 2, y + 2, x + w - 4, y + h - 4, &slider_gray_range, vertical);
   /* one-pixel shadow, starting one pixel in from the handle's corners */
   hline(bmp, x + 1, y + h - 1, x + w - 1, slider_gray5);
   vline(bmp, x + w - 1, y + 1, y + h - 1, slider_gray5);
}

} // namespace photon
