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
   int w = text_length(font, text);
   PointerHidden hidden(430 - w, y, w, text_height(font));
   textout_right_ex(screen, font, text, 430, y, 0, current_text_background());
}
