/* Interim: replaced by the photon boxes and buttons. */
#include "photon.h"
int d_davuriv_box_proc(int msg, DIALOG *d, int c) { return d_box_proc(msg, d, c); }
int d_davuriv_shadow_box_proc(int msg, DIALOG *d, int c) { return d_shadow_box_proc(msg, d, c); }
int d_davuriv_button_proc(int msg, DIALOG *d, int c) { return d_button_proc(msg, d, c); }
int d_davuriv_push_proc(int msg, DIALOG *d, int c) { return d_button_proc(msg, d, c); }
