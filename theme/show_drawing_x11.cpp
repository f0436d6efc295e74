/* Drawing under X11, with Allegro's internals (ZELK_ALLEGRO_INTERNALS). */
#include "allegro_internals.h"
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

namespace zelk {

/* Under X11 the library hands drawing to the X server only at its 10 ms
 * input tick, so a redraw showed up to 10 ms after it was done; this is that
 * tick's work, done at once on the calling thread. */
void platform_show_drawing()
{
   if (system_driver && system_driver->id == SYSTEM_XWINDOWS && gfx_driver)
      _xwin_handle_input();
}

} // namespace zelk
