/*
 * Chooses the windowed graphics driver for each system, passes the close-button hook to Allegro,
 * and explains a missing system driver, on X from DISPLAY.
 */
#include "platform.h"
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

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

const char *platform_no_system_reason(void)
{
#ifdef ALLEGRO_WINDOWS
   return "no system driver";
#else
   // Static, so the returned text outlives the call; each call overwrites it.
   static char reason[256];
   const char *display = getenv("DISPLAY");
   if (!display || !*display)
      return "no X display: DISPLAY is not set";
   snprintf(reason, sizeof reason, "cannot connect to the X display \"%s\"", display);
   return reason;
#endif
}
