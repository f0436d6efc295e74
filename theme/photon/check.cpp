/* Interim: replaced by the photon check box, radio and icon buttons. */
#include "photon.h"
int d_davuriv_check_proc(int msg, DIALOG *d, int c) { return d_check_proc(msg, d, c); }
int d_davuriv_radio_proc(int msg, DIALOG *d, int c) { return d_radio_proc(msg, d, c); }
int d_davuriv_icon_proc(int msg, DIALOG *d, int c) { return d_icon_proc(msg, d, c); }
