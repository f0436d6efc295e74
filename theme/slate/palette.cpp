/* The slate theme's record, its colours and their packing. */
#include "slate.h"

namespace slate {

/* Text colours keep a contrast of at least 4.5:1 on every background they
 * are drawn on (text_pairs), disabled text included. */
constexpr RoleColour palette[ROLE_COUNT] = {
   { BACKGROUND,      32,  36,  43 },
   { SURFACE,         46,  52,  62 },
   { PRESSED,         62,  70,  84 },
   { FIELD,           22,  25,  30 },
   { BORDER,          84,  93, 107 },
   { SHADOW,          14,  16,  20 },
   { TEXT,           229, 233, 240 },
   { TEXT_DISABLED,  150, 157, 170 },
   { ACCENT,          91, 160, 255 },
   { SELECTION,       38,  94, 176 },
   { SELECTION_TEXT, 255, 255, 255 },
   { TITLE,           24,  27,  33 },
};

/* a row out of place would give a role another's colour */
static_assert([] {
   // Evaluated at compile time, so a row whose role differs from its index stops the build.
   for (int i = 0; i < ROLE_COUNT; i++)
      if (palette[i].role != i)
         return false;
   return true;
}(), "palette rows must follow the order of Role");

const TextPair text_pairs[] = {
   { TEXT, BACKGROUND }, { TEXT, SURFACE }, { TEXT, PRESSED }, { TEXT, FIELD },
   { TEXT, TITLE }, { SELECTION_TEXT, SELECTION },
   { TEXT_DISABLED, BACKGROUND }, { TEXT_DISABLED, SURFACE }, { TEXT_DISABLED, FIELD },
};
// Derived from the array, so adding a pair needs no other change; the extern declaration carries
// no size.
const int text_pair_count = int(sizeof text_pairs / sizeof text_pairs[0]);

namespace {

// Indexed by Role and filled by init; before init every entry is zero, so col gives 0 for any
// role.
int packed[ROLE_COUNT];
int fg_color = 0, bg_color = 0;

// makecol packs for the colour depth in force, so this must run after the graphics mode is set;
// fg_color and bg_color are read from packed, so they come after the loop.
void init()
{
   for (const RoleColour &c : palette)
      packed[c.role] = makecol(c.r, c.g, c.b);
   fg_color = packed[TEXT];
   bg_color = packed[BACKGROUND];
   gui_menu_draw_menu = draw_menu;
   gui_menu_draw_menu_item = draw_menu_item;
}

void shutdown()
{
   gui_menu_draw_menu = nullptr;
   gui_menu_draw_menu_item = nullptr;
}

// The record holds pointers to fg_color and bg_color, so it sees the values init stores.
ZELK_THEME the_theme = {
   .fg_color = &fg_color,
   .bg_color = &bg_color,
   .init = init,
   .shutdown = shutdown,
   .box_proc = d_slate_box_proc,
   .shadow_box_proc = d_slate_shadow_box_proc,
   .button_proc = d_slate_button_proc,
   .push_proc = d_slate_push_proc,
   .check_proc = d_slate_check_proc,
   .radio_proc = d_slate_radio_proc,
   .icon_proc = d_slate_icon_proc,
   .edit_proc = d_slate_edit_proc,
   .list_proc = d_slate_list_proc,
   .text_list_proc = d_slate_text_list_proc,
   .textbox_proc = d_slate_textbox_proc,
   .slider_proc = d_slate_slider_proc,
   .menu_proc = d_slate_menu_proc,
   .window_proc = d_slate_window_proc,
};

} // namespace

int col(Role role)
{
   // No range check: role must lie below ROLE_COUNT.
   return packed[role];
}

} // namespace slate

ZELK_THEME *slate_theme = &slate::the_theme;
