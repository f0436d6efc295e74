/* Interim: replaced by the photon slider. */
#include "photon.h"
int d_davuriv_slider_proc(int msg, DIALOG *d, int c) { return d_slider_proc(msg, d, c); }
