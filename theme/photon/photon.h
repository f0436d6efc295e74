/* Private to the photon theme: palette, generated bitmaps, drawing
 * primitives and the widget procedures that fill the theme record. */
#ifndef PHOTON_H
#define PHOTON_H

#include <zelk/photon/davuriv.h>

/* Everything private to the theme lives in this namespace, so that names
 * like black, white or normal don't clash with a program that links the
 * library; the theme's own files see them unqualified. */
namespace photon {

/* The two end colours of a gradient, components 0..255 (not packed). */
struct COLOR_RANGE {
   int r1, g1, b1;
   int r2, g2, b2;
};

/* The palette, declared and defined here only; davuriv_init sets it. */

/* Gradient ranges. */
inline COLOR_RANGE button_gray_range, scrollbar_gray_range, menu_gray_range,
   slider_gray_range, window_blue_range;

/* Packed colours (makecol for the depth in force at davuriv_init). */
inline int button_border_gray, container_black, container_gray1, container_gray2,
   check_black, check_gray1, check_gray2, scrollbar_gray1, scrollbar_gray2,
   edit_gray, edit_white, list_white, list_green, menu_gray_from, menu_gray_to,
   checked_gray, slider_white1, slider_white2, slider_gray1, slider_gray2,
   slider_gray3, slider_gray4, slider_gray5, window_black, window_gray,
   window_blue1, window_blue2, window_blue3, black, white, normal, highlight,
   shadow;

/* Built by davuriv_init, destroyed by davuriv_shutdown.  NULL when they
 * could not be created; their users then skip them. */
extern BITMAP *radio_bmp, *radio_sel_bmp, *menu_arrow_bmp;

/* Menu drawing state (announced rectangle, box drawn yet). */
extern int last_x, last_y, last_w, last_h, menu_done;

void davuriv_init(void);
void davuriv_shutdown(void);
BITMAP *generate_bitmap(const unsigned char *map, int w, int h);

/* Drawing primitives.  Truth values test non-zero only. */
void rectgouraud(BITMAP *bmp, int x1, int y1, int x2, int y2, const COLOR_RANGE *range, int vertical);
void photon_container(BITMAP *bmp, int x, int y, int w, int h);
void photon_box(BITMAP *bmp, int x, int y, int w, int h, int color);
void photon_textout(BITMAP *bmp, const char *s, int x, int y, int flags, int centre);
void photon_scrollbar(BITMAP *bmp, int x, int y, int w, int h, int vertical, int pos, int len);
void photon_slider_mark(BITMAP *bmp, int x, int y);
void photon_slider_cursor(BITMAP *bmp, int x, int y, int w, int h, int vertical);

/* Widget procedures, one per slot of the theme record. */
int d_davuriv_box_proc(int msg, DIALOG *d, int c);
int d_davuriv_shadow_box_proc(int msg, DIALOG *d, int c);
int d_davuriv_button_proc(int msg, DIALOG *d, int c);
int d_davuriv_push_proc(int msg, DIALOG *d, int c);
int d_davuriv_check_proc(int msg, DIALOG *d, int c);
int d_davuriv_radio_proc(int msg, DIALOG *d, int c);
int d_davuriv_icon_proc(int msg, DIALOG *d, int c);
int d_davuriv_edit_proc(int msg, DIALOG *d, int c);
int d_davuriv_list_proc(int msg, DIALOG *d, int c);
int d_davuriv_text_list_proc(int msg, DIALOG *d, int c);
int d_davuriv_textbox_proc(int msg, DIALOG *d, int c);
int d_davuriv_slider_proc(int msg, DIALOG *d, int c);
int d_davuriv_menu_proc(int msg, DIALOG *d, int c);
int d_davuriv_window_proc(int msg, DIALOG *d, int c);

/* Scroll bar frame shared by the list and the text box. */
void photon_draw_scrollable_frame(DIALOG *d, int listsize, int offset, int height);

/* The GUI library's menu hooks while the theme is installed. */
void photon_draw_menu(int x, int y, int w, int h);
void photon_draw_menu_item(MENU *m, int x, int y, int w, int h, int bar, int sel);
void photon_do_draw_menu(int x, int y, int w, int h, int bar);

} // namespace photon

using namespace photon;

#endif
