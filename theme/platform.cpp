#include "platform.h"
#if ZELK_ALLEGRO_INTERNALS
#include <allegro/internal/aintern.h>
#ifdef ALLEGRO_WITH_XWINDOWS
#include <allegro/platform/aintunix.h>
#endif
#endif

namespace zelk {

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

/* Under X11 the library hands drawing to the X server only at its 10 ms
 * input tick, so a redraw showed up to 10 ms after it was done; this is that
 * tick's work, done at once on the calling thread. */
void platform_show_drawing()
{
#ifdef ALLEGRO_WITH_XWINDOWS
   if (system_driver && system_driver->id == SYSTEM_XWINDOWS && gfx_driver)
      _xwin_handle_input();
#endif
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

/* Drawing shows at the system's next input tick. */
void platform_show_drawing()
{
}

#endif

} // namespace zelk
