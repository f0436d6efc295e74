/* Checks that a text stands on the screen: the glyphs of the library's font
 * are compared pixel by pixel with a copy drawn on a scratch bitmap. */
#ifndef GLYPHS_H
#define GLYPHS_H

#include "headless.h"
#include <string>

/* Within the text's cell (text_length by text_height at x, y), exactly the
 * pixels of s's glyphs are `colour`.  Only the cell's columns from `from` up
 * to, not including, `width` (when given) are compared, and only those on
 * the screen. */
inline ::testing::AssertionResult text_at(const char *s, int x, int y, int colour,
                                          int width = -1, int from = 0)
{
   int w = text_length(font, s), h = text_height(font);
   if (width >= 0 && width < w)
      w = width;
   BITMAP *copy = create_bitmap(text_length(font, s) + 1, h);
   if (!copy)
      return ::testing::AssertionFailure() << "no scratch bitmap";
   int ink = makecol(255, 255, 255);
   clear_to_color(copy, 0);
   textout_ex(copy, font, s, 0, 0, ink, -1);
   ::testing::AssertionResult result = ::testing::AssertionSuccess();
   for (int j = 0; j < h && result; j++)
      for (int i = from; i < w; i++) {
         int sx = x + i, sy = y + j;
         if (sx < 0 || sy < 0 || sx >= screen->w || sy >= screen->h)
            continue;
         bool glyph = getpixel(copy, i, j) == ink;
         if (glyph != (getpixel(screen, sx, sy) == colour)) {
            result = ::testing::AssertionFailure()
               << "\"" << s << "\" at (" << x << ", " << y << "): pixel (" << sx << ", " << sy
               << ") " << (glyph ? "lacks" : "has") << " the text colour";
            break;
         }
      }
   destroy_bitmap(copy);
   return result;
}

/* No pixel from (x1, y1) to (x2, y2) is `colour`. */
inline ::testing::AssertionResult nowhere(int x1, int y1, int x2, int y2, int colour)
{
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
         if (getpixel(screen, x, y) == colour)
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") has the colour";
   return ::testing::AssertionSuccess();
}

#endif
