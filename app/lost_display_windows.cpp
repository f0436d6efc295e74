/* On Windows the display can't go away under a program. */
#include "lost_display.h"

void lost_display_watch(const char *)
{
}

void lost_display_hold(bool)
{
}

void lost_display_stop(void)
{
}
