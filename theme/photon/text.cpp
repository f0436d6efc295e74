/* Interim: replaced by the photon text widgets. */
#include "photon.h"
int d_davuriv_edit_proc(int msg, DIALOG *d, int c) { return d_edit_proc(msg, d, c); }
int d_davuriv_list_proc(int msg, DIALOG *d, int c) { return d_list_proc(msg, d, c); }
int d_davuriv_text_list_proc(int msg, DIALOG *d, int c) { return d_text_list_proc(msg, d, c); }
int d_davuriv_textbox_proc(int msg, DIALOG *d, int c) { return d_textbox_proc(msg, d, c); }
void photon_draw_scrollable_frame(DIALOG *, int, int, int) {}
