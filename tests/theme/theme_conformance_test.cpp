/* What every theme record must do, run for each theme in every colour
 * depth: each slot draws inside its row and only there, on the GUI's
 * bitmap; answers every other message as the stock procedure of its kind;
 * and shows the states that the stock procedure shows. */
#include "headless.h"
#include "photon/samples.h"
#include <zelk/photon/davuriv.h>
#include <zelk/slate/slate.h>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

// Size of both the screen and the GUI bitmap; every pixel scan covers exactly this area.
constexpr int W = 320, H = 240;

// Null-terminated submenu that both bar entries share.
MENU sub_menu[] = {
   { (char *)"&Open\tCtrl+O", nullptr, nullptr, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};
MENU bar_menu[] = {
   { (char *)"&File", nullptr, sub_menu, 0, nullptr },
   { (char *)"&View", nullptr, sub_menu, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

// More text than the 40-pixel-high textbox row can show, so a scroll bar is needed.
char long_text[] =
   "A text box with more lines than it can show, so that it needs a scroll "
   "bar on its right, and a focus that the stock procedure shows on it.";

// Bit flags for the states a kind's look must show; a Kind combines them in shown.
enum Shown { SEL = 1, FOCUS = 2, DIS = 4 };

/* One slot: where the theme keeps it, the stock procedure of its kind, a
 * row to try it on and the states the stock procedure shows. */
struct Kind {
   const char *name;
   // Pointer to member that selects this kind's procedure from a ZELK_THEME record.
   ZELK_DIALOG_PROC ZELK_THEME::*slot;
   // Allegro procedure the slot's answers are compared with; window uses d_box_proc and push uses
   // d_button_proc.
   ZELK_DIALOG_PROC stock;
   DIALOG row;
   int shown;
};

// proc stays null and flags 0; row() fills in the procedure and the tests set flags.
#define ROW(x, y, w, h, d1, d2, dp, dp2) \
   { nullptr, x, y, w, h, 0, 0, 0, 0, d1, d2, (void *)(dp), (void *)(dp2), nullptr }

// In Allegro terms the edit row has maximum length 40 and cursor 3, the slider maximum 100 and
// value 40, and the radio group 1; the menu row starts 0 by 0.
const Kind kinds[] = {
   { "box", &ZELK_THEME::box_proc, d_box_proc, ROW(40, 30, 80, 40, 0, 0, nullptr, nullptr), 0 },
   { "shadow_box", &ZELK_THEME::shadow_box_proc, d_shadow_box_proc, ROW(40, 30, 80, 40, 0, 0, nullptr, nullptr), 0 },
   { "button", &ZELK_THEME::button_proc, d_button_proc, ROW(40, 30, 90, 24, 0, 0, "&Button", nullptr), SEL | FOCUS | DIS },
   { "push", &ZELK_THEME::push_proc, d_button_proc, ROW(40, 30, 90, 24, 0, 0, "Push", nullptr), SEL | FOCUS | DIS },
   { "check", &ZELK_THEME::check_proc, d_check_proc, ROW(40, 30, 100, 20, 0, 0, "&Check", nullptr), SEL | FOCUS | DIS },
   { "radio", &ZELK_THEME::radio_proc, d_radio_proc, ROW(40, 30, 100, 20, 1, 0, "Radio", nullptr), SEL | FOCUS | DIS },
   { "icon", &ZELK_THEME::icon_proc, d_icon_proc, ROW(40, 30, 40, 40, 0, 0, nullptr, nullptr), SEL | FOCUS },
   { "edit", &ZELK_THEME::edit_proc, d_edit_proc, ROW(40, 30, 120, 16, 40, 3, nullptr, nullptr), FOCUS | DIS },
   { "list", &ZELK_THEME::list_proc, d_list_proc, ROW(40, 30, 150, 100, 1, 0, sample_long_list, nullptr), FOCUS | DIS },
   { "text_list", &ZELK_THEME::text_list_proc, d_text_list_proc, ROW(40, 30, 120, 60, 0, 0, sample_short_list, nullptr), FOCUS | DIS },
   { "textbox", &ZELK_THEME::textbox_proc, d_textbox_proc, ROW(40, 30, 200, 40, 0, 0, long_text, nullptr), FOCUS | DIS },
   { "slider", &ZELK_THEME::slider_proc, d_slider_proc, ROW(40, 30, 200, 12, 100, 40, nullptr, nullptr), FOCUS | DIS },
   { "menu", &ZELK_THEME::menu_proc, d_menu_proc, ROW(40, 30, 0, 0, 0, 0, bar_menu, nullptr), 0 },
   { "window", &ZELK_THEME::window_proc, d_box_proc, ROW(40, 30, 200, 120, 0, 0, "Window", nullptr), 0 },
};

struct Theme {
   const char *name;
   // Pointer to the theme's record pointer, dereferenced once the theme has been initialised.
   ZELK_THEME *const *record;
   /* states its look leaves out where the stock procedure shows them:
    * photon's look is the settings tool's and stays as it is */
   std::map<std::string, int> not_shown;
};

// Indices 0 and 1 here are the values that the Combine instantiation walks.
const Theme themes[] = {
   { "photon", &davuriv_theme,
     { { "icon", SEL | FOCUS }, { "slider", FOCUS | DIS }, { "list", FOCUS | DIS },
       { "text_list", FOCUS | DIS }, { "textbox", FOCUS } } },
   { "slate", &slate_theme, {} },
};

// Parameter is (theme index, colour depth).
class ThemeConformance : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
   const Theme &theme() { return themes[std::get<0>(GetParam())]; }

   void SetUp() override
   {
      // The screen is set up first so that zelk_init can pack colours for this depth.
      headless_screen(std::get<1>(GetParam()), W, H);
      zelk_init(*theme().record);
      // The GUI draws on its own bitmap, so any pixel that reaches the screen shows a draw
      // bypassing gui_set_screen.
      gui = create_bitmap(W, H);
      ASSERT_NE(gui, nullptr);
      gui_set_screen(gui);
      icon = create_bitmap(16, 16);
      // Mask-coloured 16 by 16 icon with a yellow square from (4, 4) to (11, 11).
      clear_to_color(icon, bitmap_mask_color(icon));
      rectfill(icon, 4, 4, 11, 11, makecol(250, 220, 60));
      // No mouse button is held, so click handlers that track the button do not loop.
      FakeMouse::b = 0;
   }
   void TearDown() override
   {
      // Points the GUI back at the default screen before its bitmap is destroyed.
      gui_set_screen(nullptr);
      destroy_bitmap(gui);
      destroy_bitmap(icon);
      zelk_shutdown();
   }

   /* The kind's row with its own copy of the edit text, for proc. */
   DIALOG row(const Kind &k, ZELK_DIALOG_PROC proc, char *text)
   {
      DIALOG d = k.row;
      d.proc = proc;
      if (k.stock == d_edit_proc) {
         strcpy(text, "Edit me");
         d.dp = text;
      }
      if (k.stock == d_icon_proc)
         d.dp = icon;
      return d;
   }

   // Reads the procedure out of the current theme's record.
   ZELK_DIALOG_PROC slot(const Kind &k) { return (*theme().record)->*k.slot; }

   /* Draws the row on a fresh GUI bitmap; false when the slot is empty. */
   void draw(DIALOG &d)
   {
      // Every pixel starts untouched, so any other value was drawn by this call.
      clear_to_color(gui, untouched());
      // MSG_START comes first, and d is passed by reference, so a row that sets its size on start
      // (such as the 0 by 0 menu) is measured with that size.
      d.proc(MSG_START, &d, 0);
      EXPECT_EQ(d.proc(MSG_DRAW, &d, 0), D_O_K);
   }

   // Destroyed in TearDown.
   BITMAP *gui = nullptr, *icon = nullptr;
   // text_a belongs to the theme's row and text_b to the stock row.
   char text_a[64], text_b[64];
};

std::string param_name(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
   // Test names join the theme name and the depth with an underscore.
   return std::string(themes[std::get<0>(info.param)].name) + "_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Themes, ThemeConformance,
                         ::testing::Combine(::testing::Values(0, 1), ALL_DEPTHS), param_name);

TEST_P(ThemeConformance, EverySlotDrawsInsideItsRowOnTheGuiBitmapOnly)
{
   for (const Kind &k : kinds) {
      // ASSERT ends the whole test on the first empty slot.
      ASSERT_NE(slot(k), nullptr) << k.name;
      for (int flags : { 0, D_GOTFOCUS, D_SELECTED, D_DISABLED, D_GOTFOCUS | D_SELECTED | D_DISABLED }) {
         SCOPED_TRACE(std::string(k.name) + " flags " + std::to_string(flags));
         DIALOG d = row(k, slot(k), text_a);
         d.flags = flags;
         draw(d);
         int inside = 0, outside = 0;
         for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
               if (getpixel(gui, x, y) == untouched())
                  continue;
               // The row's half-open rectangle; any changed pixel outside it counts as a failure.
               bool in = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
               (in ? inside : outside)++;
            }
         EXPECT_GT(inside, 0);
         EXPECT_EQ(outside, 0);
         // The real screen must stay untouched everywhere.
         for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
               ASSERT_EQ(getpixel(screen, x, y), untouched()) << "screen touched at " << x << ", " << y;
      }
   }
}

TEST_P(ThemeConformance, EveryOtherMessageAnswersAsTheStockProcedure)
{
   /* a menu opens its own loop on keys and clicks: those are left out */
   const int menu_safe[] = { MSG_START, MSG_END, MSG_WANTFOCUS, MSG_GOTFOCUS, MSG_LOSTFOCUS, MSG_IDLE, MSG_WHEEL };
   struct Message {
      int msg, c;
   } messages[] = {
      { MSG_START, 0 }, { MSG_WANTFOCUS, 0 }, { MSG_GOTFOCUS, 0 }, { MSG_LOSTFOCUS, 0 },
      { MSG_KEY, 0 }, { MSG_CHAR, KEY_RIGHT << 8 }, { MSG_CHAR, KEY_DOWN << 8 },
      { MSG_CHAR, KEY_END << 8 }, { MSG_CHAR, KEY_A << 8 | 'a' }, { MSG_UCHAR, 'b' },
      { MSG_XCHAR, KEY_C << 8 | 'c' }, { MSG_CLICK, 0 }, { MSG_DCLICK, 0 }, { MSG_WHEEL, 1 },
      { MSG_RADIO, 1 }, { MSG_IDLE, 0 }, { MSG_END, 0 },
   };
   for (const Kind &k : kinds) {
      for (int flags : { 0, D_SELECTED | D_GOTFOCUS }) {
         for (const Message &m : messages) {
            // Menus get only the messages listed in menu_safe.
            if (k.stock == d_menu_proc &&
                std::find(std::begin(menu_safe), std::end(menu_safe), m.msg) == std::end(menu_safe))
               continue;
            SCOPED_TRACE(std::string(k.name) + " flags " + std::to_string(flags) + " msg " +
                         std::to_string(m.msg) + " c " + std::to_string(m.c));
            // a uses the theme's slot and b the stock procedure, built from the same row.
            DIALOG a = row(k, slot(k), text_a), b = row(k, k.stock, text_b);
            a.flags = b.flags = flags;
            /* the pointer on the row's middle, no button held */
            FakeMouse::move(a.x + a.w / 2, a.y + a.h / 2);
            // The key buffer is emptied before each call so keys left by one procedure cannot
            // reach the other.
            clear_keybuf();
            int ra = a.proc(m.msg, &a, m.c);
            clear_keybuf();
            int rb = b.proc(m.msg, &b, m.c);
            // Return value, flags, d1, d2 and size must all match the stock procedure's.
            EXPECT_EQ(ra, rb);
            EXPECT_EQ(a.flags, b.flags);
            EXPECT_EQ(a.d1, b.d1);
            EXPECT_EQ(a.d2, b.d2);
            EXPECT_EQ(a.w, b.w);
            EXPECT_EQ(a.h, b.h);
            // Edit messages may change the text, so the two buffers must also match.
            if (k.stock == d_edit_proc) {
               EXPECT_STREQ(text_a, text_b);
            }
         }
      }
   }
}

TEST_P(ThemeConformance, StatesTheStockProcedureShowsLookDifferent)
{
   // Draws the row with the given flags and returns its pixels in row order, as used by the
   // comparisons below.
   auto picture = [&](const Kind &k, int flags) {
      DIALOG d = row(k, slot(k), text_a);
      d.flags = flags;
      draw(d);
      std::vector<int> p;
      for (int y = d.y; y < d.y + d.h; y++)
         for (int x = d.x; x < d.x + d.w; x++)
            p.push_back(getpixel(gui, x, y));
      return p;
   };
   for (const Kind &k : kinds) {
      auto left_out = theme().not_shown.find(k.name);
      // States the kind shows minus those the theme leaves out: photon's list has FOCUS|DIS minus
      // FOCUS|DIS, so only its normal look is drawn.
      int shown = k.shown & ~(left_out == theme().not_shown.end() ? 0 : left_out->second);
      std::vector<int> normal = picture(k, 0);
      std::vector<std::vector<int>> looks = { normal };
      // Each shown state is drawn with its single flag; for a button, selected must differ from
      // normal, focus from both, and disabled from all three.
      for (auto [state, flag] : { std::pair{ SEL, D_SELECTED }, { FOCUS, D_GOTFOCUS }, { DIS, D_DISABLED } }) {
         if (!(shown & state))
            continue;
         std::vector<int> look = picture(k, flag);
         for (const auto &other : looks)
            EXPECT_NE(look, other) << k.name << " flag " << flag;
         looks.push_back(look);
      }
   }
}

} // namespace
