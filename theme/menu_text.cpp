/*
 * Splits menu text at its first tab: copies the left part into a bounded buffer and returns the
 * right part.
 */
#include "menu_text.h"
#include <allegro.h>

namespace zelk {

const char *menu_text_left(const char *text, char *left, std::size_t size)
{
   const char *p = text;
   char *q = left;
   int ch;
   while ((ch = ugetc(p)) && ch != '\t') {
      // A character is copied only if a terminating zero still fits after it.
      if ((std::size_t)(q - left) + (std::size_t)(ucwidth(ch) + ucwidth(0)) > size)
         break;
      q += usetc(q, ch);
      p += uwidth(p);
   }
   usetc(q, 0);
   /* a cut left part still finds its tab */
   while ((ch = ugetc(p)) && ch != '\t')
      p += uwidth(p);
   return ch == '\t' ? p + uwidth(p) : nullptr;
}

} // namespace zelk
