#include "platform.h"
#include <allegro.h>

int platform_windowed_driver(void)
{
#ifdef ALLEGRO_WINDOWS
   return GFX_GDI;
#else
   return GFX_AUTODETECT_WINDOWED;
#endif
}

void platform_set_close_hook(void (*hook)(void))
{
   set_close_button_callback(hook);
}
