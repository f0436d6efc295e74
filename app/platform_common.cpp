/* What the tool asks of every system alike: the window's close button and
 * the system's requests to stop, which both end the dialog. */
#include "platform.h"
#include <allegro.h>

void platform_set_close_hook(void (*hook)(void))
{
   set_close_button_callback(hook);
}

static void (*stop_hook)(void);

static void on_stop_signal(int)
{
   stop_hook();
}

void platform_on_stop_request(void (*hook)(void))
{
   stop_hook = hook;
   platform_catch_stop_signals(on_stop_signal);
}
