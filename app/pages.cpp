#include "pages.h"

int show_page(int first, int last)
{
   the_dialog[ROW_PICTURE].flags |= D_HIDDEN;
   for (int row = ROW_GRAPHICS_FIRST; row <= ROW_CONTROL_LAST; row++) {
      if (row >= first && row <= last)
         the_dialog[row].flags &= ~D_HIDDEN;
      else
         the_dialog[row].flags |= D_HIDDEN;
   }
   return D_REDRAW;
}

void draw_value_text(const char *text, int y)
{
   textout_right_ex(screen, font, text, 430, y, 0, current_text_background());
}
