/* Drawing on Windows, or without Allegro's internals. */
#include "allegro_internals.h"

namespace zelk {

/* Drawing shows at once, or at the system's next input tick. */
void platform_show_drawing()
{
}

} // namespace zelk
