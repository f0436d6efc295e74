/* Pixel checks for the photon drawing tests: whole areas of one colour and
 * the extent of what a call changed on the screen. */
#ifndef PHOTON_PIXELS_H
#define PHOTON_PIXELS_H

#include "headless.h"
#include <set>
#include <string>
#include <utility>

/* The pixels of `colour` in a rectangle, both corners included, as a set
 * of (x, y). */
inline std::set<std::pair<int, int>> pixels_of(BITMAP *bmp, int colour, int x1, int y1, int x2, int y2)
{
   std::set<std::pair<int, int>> s;
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
         if (getpixel(bmp, x, y) == colour)
            s.insert({ x, y });
   return s;
}

/* The pixels of `colour` on the whole bitmap. */
inline std::set<std::pair<int, int>> pixels_of(BITMAP *bmp, int colour)
{
   return pixels_of(bmp, colour, 0, 0, bmp->w - 1, bmp->h - 1);
}

/* Every pixel from (x1, y1) to (x2, y2), both included, is `colour`. */
inline ::testing::AssertionResult filled(int x1, int y1, int x2, int y2, int colour)
{
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) {
         int p = getpixel(screen, x, y);
         if (p != colour)
            return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << std::hex << p
               << ", expected " << colour;
      }
   return ::testing::AssertionSuccess();
}

/* The smallest rectangle holding every pixel that is no longer untouched(),
 * and how many such pixels there are. */
struct Changed {
   int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1, count = 0;
};

inline Changed changed()
{
   Changed c;
   int u = untouched();
   for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++)
         if (getpixel(screen, x, y) != u) {
            c.count++;
            c.x1 = std::min(c.x1, x);
            c.y1 = std::min(c.y1, y);
            c.x2 = std::max(c.x2, x);
            c.y2 = std::max(c.y2, y);
         }
   return c;
}

#endif
