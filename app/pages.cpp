/*
 * Shows one page's dialog rows while hiding the others, and draws a slider's value text
 * right-aligned, painting over what a longer earlier text left behind.
 */
#include "dialog_rows.h"
#include "pages.h"
#include "pointer_hidden.h"
#include "window.h"
#include <zelk/zelk.h>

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

void draw_value_text(const char *text, int y, int widest)
{
   int w = text_length(font, text), h = text_height(font);
   // The field's left edge comes from the wider of this text and the widest one, so the whole
   // field is covered; with no background (bg < 0) nothing is painted.
   int left = 430 - std::max(w, widest);
   PointerHidden hidden(left, y, 430 - left, h, false);
   int bg = current_text_background();
   if (w < widest && bg >= 0)
      rectfill(screen, left, y, 430 - w - 1, y + h - 1, bg);
   textout_right_ex(screen, font, text, 430, y, zelk_fg_color, bg);
}
