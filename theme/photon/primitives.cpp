/* Interim: replaced by the photon drawing primitives. */
#include "photon.h"
void rectgouraud(BITMAP *, int, int, int, int, const COLOR_RANGE *, int) {}
void photon_container(BITMAP *, int, int, int, int) {}
void photon_box(BITMAP *, int, int, int, int, int) {}
void photon_textout(BITMAP *, const char *, int, int, int, int) {}
void photon_scrollbar(BITMAP *, int, int, int, int, int, int, int) {}
void photon_slider_mark(BITMAP *, int, int) {}
void photon_slider_cursor(BITMAP *, int, int, int, int, int) {}
