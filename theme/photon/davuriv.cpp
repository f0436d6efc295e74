/* The photon theme's record, palette and generated bitmaps. */
#include "photon.h"

// Packed colours that the theme record points to; they stay zero until davuriv_init sets them to
// black and the background grey.
int davuriv_fg_color = 0;
int davuriv_bg_color = 0;

namespace photon {

// Made by davuriv_init, destroyed and reset to null by davuriv_shutdown; null when a bitmap could
// not be created, and their users then skip it.
BITMAP *radio_bmp = nullptr;
BITMAP *radio_sel_bmp = nullptr;
BITMAP *menu_arrow_bmp = nullptr;

// The single record behind davuriv_theme; its colour fields hold pointers, so values davuriv_init
// sets later reach everyone holding the record.
static ZELK_THEME the_theme = {
   .fg_color = &davuriv_fg_color,
   .bg_color = &davuriv_bg_color,
   .init = davuriv_init,
   .shutdown = davuriv_shutdown,
   .box_proc = d_davuriv_box_proc,
   .shadow_box_proc = d_davuriv_shadow_box_proc,
   .button_proc = d_davuriv_button_proc,
   .push_proc = d_davuriv_push_proc,
   .check_proc = d_davuriv_check_proc,
   .radio_proc = d_davuriv_radio_proc,
   .icon_proc = d_davuriv_icon_proc,
   .edit_proc = d_davuriv_edit_proc,
   .list_proc = d_davuriv_list_proc,
   .text_list_proc = d_davuriv_text_list_proc,
   .textbox_proc = d_davuriv_textbox_proc,
   .slider_proc = d_davuriv_slider_proc,
   .menu_proc = d_davuriv_menu_proc,
   .window_proc = d_davuriv_window_proc,
};


namespace {

/* Grey-level maps of the generated bitmaps, row by row; 0 is transparent. */
const unsigned char radio[14 * 14] = {
   216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216,
   216, 216, 216, 216, 180,  97,  67,  67,  97, 180, 216, 216, 216, 216,
   216, 216, 216, 127, 130, 197, 224, 222, 191, 120, 120, 199, 216, 216,
   216, 216, 127, 169, 224, 224, 224, 224, 224, 222, 153, 116, 205, 216,
   216, 180, 130, 224, 224, 224, 222, 222, 214, 214, 211, 110, 178, 216,
   216,  97, 200, 224, 224, 224, 222, 214, 211, 208, 205, 173,  77, 198,
   216,  66, 224, 224, 224, 214, 214, 211, 205, 202, 202, 178,  52, 198,
   216,  66, 222, 224, 214, 214, 208, 202, 197, 194, 195, 175,  52, 198,
   216,  94, 191, 222, 214, 208, 201, 196, 190, 188, 181, 142,  72, 198,
   216, 178, 121, 222, 212, 205, 196, 190, 181, 181, 174,  97, 178, 205,
   216, 201, 110, 153, 212, 202, 194, 188, 181, 173, 115,  85, 193, 216,
   216, 205, 193, 102, 110, 151, 178, 175, 142,  97,  85, 193, 205, 216,
   216, 216, 205, 201, 178,  72,  50,  50,  71, 178, 193, 205, 216, 216,
   216, 216, 216, 216, 205, 196, 196, 196, 196, 205, 205, 216, 216, 216,
};

// Same size and layout as radio; radio_sel_bmp is built from it and drawn while the button is
// selected.
const unsigned char radio_sel[14 * 14] = {
   216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216, 216,
   216, 216, 216, 216, 180,  97,  67,  67,  97, 180, 216, 216, 216, 216,
   216, 216, 216, 127, 130, 197, 224, 222, 191, 120, 120, 199, 216, 216,
   216, 216, 127, 169, 212, 189, 178, 181, 196, 214, 153, 116, 205, 216,
   216, 180, 130, 212, 174, 143, 113, 115, 153, 189, 206, 110, 178, 216,
   216,  97, 197, 190, 143,  88,  75,  78,  95, 162, 202, 173,  77, 198,
   216,  66, 224, 178, 112,  75,  72,  74,  82, 129, 206, 178,  52, 198,
   216,  66, 222, 179, 114,  77,  74,  76,  83, 131, 205, 175,  52, 198,
   216,  94, 191, 194, 152,  95,  81,  82, 100, 171, 196, 142,  72, 198,
   216, 178, 121, 211, 188, 160, 125, 130, 167, 196, 181,  97, 178, 205,
   216, 201, 110, 153, 208, 200, 200, 201, 195, 179, 115,  85, 193, 216,
   216, 205, 193, 102, 110, 151, 178, 175, 142,  97,  85, 193, 205, 216,
   216, 216, 205, 201, 178,  72,  50,  50,  71, 178, 193, 205, 216, 216,
   216, 216, 216, 216, 205, 196, 196, 196, 196, 205, 205, 216, 216, 216,
};

// Six wide and eight high, row by row; zero entries turn into the mask colour, so draw_sprite
// leaves them out.
const unsigned char menu_arrow[6 * 8] = {
     0,   0,  51,   0,   0,   0,
     0,   0,  51,  51,   0,   0,
    51,  51,  51,  51,  51,   0,
    51,  51,  51,  51,  51,  51,
    51,  51,  51,  51,  51,  51,
    51,  51,  51,  51,  51,   0,
     0,   0,  51,  51,   0,   0,
     0,   0,  51,   0,   0,   0,
};

// makecol packs for the colour depth in force at the call, so each palette entry matches the depth
// chosen before davuriv_init.
int pack(int r, int g, int b)
{
   return makecol(r, g, b);
}

} // namespace

// Turns a row-by-row grey map of w times h bytes into a new bitmap: a nonzero v becomes (v, v, v),
// a zero the mask colour; null if creation fails, otherwise the caller owns it.
BITMAP *generate_bitmap(const unsigned char *map, int w, int h)
{
   BITMAP *bmp = create_bitmap(w, h);
   if (!bmp)
      return nullptr;
   int mask = bitmap_mask_color(bmp);
   for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
         // Example: the arrow's 51 becomes grey (51, 51, 51), and its 0 entries become the mask
         // colour.
         int v = *map++;
         putpixel(bmp, x, y, v ? makecol(v, v, v) : mask);
      }
   return bmp;
}

// Sets the palette, builds the three bitmaps and installs the menu hooks; call it once the colour
// depth is chosen, and pair it with davuriv_shutdown.
void davuriv_init(void)
{
   // Raw components: rectgouraud blends and packs each line, so a button face runs from 235 at its
   // top row to 195 at its bottom.
   button_gray_range = { 235, 235, 235, 195, 195, 195 };
   scrollbar_gray_range = { 195, 195, 195, 235, 235, 235 };
   menu_gray_range = { 197, 197, 197, 217, 217, 217 };
   slider_gray_range = { 237, 237, 237, 197, 197, 197 };
   window_blue_range = { 102, 149, 233, 71, 118, 202 };

   button_border_gray = pack(176, 176, 176);
   container_black = pack(75, 75, 75);
   container_gray1 = pack(177, 177, 177);
   container_gray2 = pack(201, 201, 201);
   check_black = pack(24, 24, 24);
   check_gray1 = pack(153, 153, 153);
   check_gray2 = pack(204, 204, 204);
   scrollbar_gray1 = pack(181, 181, 181);
   scrollbar_gray2 = pack(161, 161, 161);
   edit_gray = pack(192, 192, 192);
   edit_white = pack(244, 244, 244);
   list_white = pack(248, 248, 248);
   list_green = pack(142, 162, 155);
   // Taken from the menu range's two ends: pop-up items fill with the first, the pop-up box with
   // the second.
   menu_gray_from = pack(menu_gray_range.r1, menu_gray_range.g1, menu_gray_range.b1);
   menu_gray_to = pack(menu_gray_range.r2, menu_gray_range.g2, menu_gray_range.b2);
   checked_gray = pack(92, 92, 92);
   slider_white1 = pack(235, 235, 235);
   slider_white2 = pack(237, 237, 237);
   slider_gray1 = pack(140, 140, 140);
   slider_gray2 = pack(172, 172, 172);
   slider_gray3 = pack(108, 108, 108);
   slider_gray4 = pack(197, 197, 197);
   slider_gray5 = pack(162, 162, 162);
   window_black = pack(63, 63, 63);
   window_gray = pack(157, 157, 157);
   window_blue1 = pack(142, 189, 255);
   window_blue2 = pack(92, 141, 223);
   window_blue3 = pack(42, 89, 173);
   black = pack(0, 0, 0);
   white = pack(255, 255, 255);
   normal = pack(216, 216, 216);
   highlight = pack(144, 152, 248);
   shadow = pack(127, 127, 127);

   davuriv_fg_color = black;
   davuriv_bg_color = normal;

   // Any of these may be null; radio buttons and submenu arrows then draw without them.
   radio_bmp = generate_bitmap(radio, 14, 14);
   radio_sel_bmp = generate_bitmap(radio_sel, 14, 14);
   menu_arrow_bmp = generate_bitmap(menu_arrow, 6, 8);

   // photon_draw_menu only records the menu's rectangle; the first item drawn then paints the box.
   gui_menu_draw_menu = photon_draw_menu;
   gui_menu_draw_menu_item = photon_draw_menu_item;
}

// Undoes davuriv_init's bitmaps and hooks; the palette values stay as they are.
void davuriv_shutdown(void)
{
   /* destroy_bitmap ignores NULL, so a bitmap that init couldn't make is
    * no problem here. */
   destroy_bitmap(menu_arrow_bmp);
   gui_menu_draw_menu_item = nullptr;
   gui_menu_draw_menu = nullptr;
   destroy_bitmap(radio_bmp);
   destroy_bitmap(radio_sel_bmp);
   /* no stale pointers: a draw after shutdown skips the bitmaps */
   menu_arrow_bmp = radio_bmp = radio_sel_bmp = nullptr;
}

} // namespace photon

// What a program passes to zelk_init; it points at one static record, so all users share the same
// palette.
ZELK_THEME *davuriv_theme = &photon::the_theme;
