/* What the three pages share. */
#ifndef PAGES_H
#define PAGES_H

#include "setup.h"

/* Shows rows first..last, hides the other pages' rows and, for good, the
 * start picture.  Returns D_REDRAW for the tab's push callback. */
int show_page(int first, int last);

/* A value text right of a slider, ending at x = 430 with the slider's top
 * edge y, black on the opaque text background. */
void draw_value_text(const char *text, int y);

#endif
