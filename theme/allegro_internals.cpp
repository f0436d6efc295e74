#include "allegro_internals.h"
#include <allegro/internal/aintern.h>

namespace zelk {

void draw_textbox(char *text, int *line_count, int draw, int offset, int wrap_words, int tab_size,
                  int x, int y, int w, int h, int disabled, int fore, int deselect, int disable)
{
   _draw_textbox(text, line_count, draw, offset, wrap_words, tab_size, x, y, w, h, disabled,
                 fore, deselect, disable);
}

#if ZELK_ALLEGRO_INTERNALS

mouse_place platform_mouse_place()
{
   return {_mouse_screen, _gfx_mode_set_count};
}

void platform_restore_mouse(const mouse_place &place)
{
   if (_gfx_mode_set_count == place.mode)
      show_mouse(place.bmp);
}

#else

/* Allegro doesn't tell where the pointer is drawn: taken as nowhere, so
 * that a dialog shows it on the GUI's bitmap, and after the dialog on the
 * screen, where a program that uses the mouse shows it. */
mouse_place platform_mouse_place()
{
   return {nullptr, 0};
}

void platform_restore_mouse(const mouse_place &)
{
   show_mouse(screen);
}

#endif

} // namespace zelk
