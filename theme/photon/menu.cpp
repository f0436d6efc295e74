/* Interim: replaced by the photon menus. */
#include "photon.h"
void photon_draw_menu(int, int, int, int) {}
void photon_draw_menu_item(MENU *, int, int, int, int, int, int) {}
void photon_do_draw_menu(int, int, int, int, int) {}
int d_davuriv_menu_proc(int msg, DIALOG *d, int c) { return d_menu_proc(msg, d, c); }
