/* Private to the slate theme: the palette by role, the drawing helpers and
 * the widget procedures that fill the theme record. */
#ifndef SLATE_PRIVATE_H
#define SLATE_PRIVATE_H

#include <zelk/slate/slate.h>

namespace slate {

/* Every colour the theme draws with, by what it is for. */
enum Role {
   BACKGROUND,       /* boxes, windows, the page behind labels */
   SURFACE,          /* buttons, menus, scroll tracks */
   PRESSED,          /* a selected (held) button or icon */
   FIELD,            /* inside edit fields, lists, text boxes, check boxes */
   BORDER,           /* outlines, slider track, scroll thumb */
   SHADOW,           /* the shadow box's edge */
   TEXT,
   TEXT_DISABLED,
   ACCENT,           /* focus rings, ticks, the filled part of a slider */
   SELECTION,        /* selected list items and menu items */
   SELECTION_TEXT,
   TITLE,            /* a window's title bar */
   ROLE_COUNT
};

struct RoleColour {
   Role role;
   unsigned char r, g, b;
};

/* The one table of the theme's colours, in the order of Role. */
extern const RoleColour palette[ROLE_COUNT];

/* Every text colour on every background the theme draws it on. */
struct TextPair {
   Role fg, bg;
};
extern const TextPair text_pairs[];
extern const int text_pair_count;

/* A role's colour packed for the depth in force at init. */
int col(Role role);

/* Limits drawing on bmp to the rectangle (and what was allowed before)
 * for the life of the object. */
class ClipTo {
public:
   ClipTo(BITMAP *bmp, int x, int y, int w, int h);
   ~ClipTo();
   ClipTo(const ClipTo &) = delete;
   ClipTo &operator=(const ClipTo &) = delete;
private:
   BITMAP *bmp;
   int state, l, t, r, b;
};

/* Drawing helpers.  None hides the mouse or keeps state. */
void frame(BITMAP *bmp, int x, int y, int w, int h, int fill, int edge);
int text_colour(int flags);
void label(BITMAP *bmp, const char *s, int x, int y, int colour, int centre);
void scroll_bar(BITMAP *bmp, int x, int y, int w, int h, int listsize, int offset, int visible);

/* The GUI library's menu hooks while the theme is installed. */
void draw_menu(int x, int y, int w, int h);
void draw_menu_item(MENU *m, int x, int y, int w, int h, int bar, int sel);

/* Widget procedures, one per slot of the theme record. */
int d_slate_box_proc(int msg, DIALOG *d, int c);
int d_slate_shadow_box_proc(int msg, DIALOG *d, int c);
int d_slate_button_proc(int msg, DIALOG *d, int c);
int d_slate_push_proc(int msg, DIALOG *d, int c);
int d_slate_check_proc(int msg, DIALOG *d, int c);
int d_slate_radio_proc(int msg, DIALOG *d, int c);
int d_slate_icon_proc(int msg, DIALOG *d, int c);
int d_slate_edit_proc(int msg, DIALOG *d, int c);
int d_slate_list_proc(int msg, DIALOG *d, int c);
int d_slate_text_list_proc(int msg, DIALOG *d, int c);
int d_slate_textbox_proc(int msg, DIALOG *d, int c);
int d_slate_slider_proc(int msg, DIALOG *d, int c);
int d_slate_menu_proc(int msg, DIALOG *d, int c);
int d_slate_window_proc(int msg, DIALOG *d, int c);

} // namespace slate

#endif
