/*
 * Checks that each d_zelk_*_proc forwarder hands its call to the same slot of whichever ZELK_THEME
 * is installed, and answers D_O_K when none is. theme_a fills every slot with mark_a and theme_b
 * only the slider with mark_b, so a return value shows which record answered. Their init and
 * shutdown lambdas count calls and set colours, which the tests read back through zelk_fg_color
 * and zelk_bg_color. Each test starts on a 32-bit headless screen with no theme installed and
 * zeroed recorders, and ends with zelk_shutdown.
 */
#include "headless.h"
#include <zelk/zelk.h>
#include <zelk/photon/davuriv.h>

namespace {

/* A recording theme: counts init/shutdown and answers every message with
 * its own mark, so a test can see which record a forwarder consulted. */
struct Recorder {
   int inits = 0, shutdowns = 0, fg = 0, bg = 0;
};
// Globals, because the captureless init and shutdown lambdas and the fg_color and bg_color
// pointers must reach them; SetUp resets both.
Recorder rec_a, rec_b;

// Writing c into d2 shows the row pointer and the character reached the slot unchanged; 0x100
// marks theme_a as the one that answered.
int mark_a(int, DIALOG *d, int c) { d->d2 = c; return 0x100; }
int mark_b(int, DIALOG *, int) { return 0x200; }

ZELK_THEME theme_a = {
   .fg_color = &rec_a.fg, .bg_color = &rec_a.bg,
   .init = [] { rec_a.inits++; rec_a.fg = 11; rec_a.bg = 12; },
   .shutdown = [] { rec_a.shutdowns++; },
   .box_proc = mark_a, .shadow_box_proc = mark_a, .button_proc = mark_a,
   .push_proc = mark_a, .check_proc = mark_a, .radio_proc = mark_a,
   .icon_proc = mark_a, .edit_proc = mark_a, .list_proc = mark_a,
   .text_list_proc = mark_a, .textbox_proc = mark_a, .slider_proc = mark_a,
   .menu_proc = mark_a, .window_proc = mark_a,
};

/* Only a slider: every other slot is empty. */
ZELK_THEME theme_b = {
   .fg_color = &rec_b.fg, .bg_color = &rec_b.bg,
   .init = [] { rec_b.inits++; rec_b.fg = 21; rec_b.bg = 22; },
   .shutdown = [] { rec_b.shutdowns++; },
   .box_proc = nullptr, .shadow_box_proc = nullptr, .button_proc = nullptr,
   .push_proc = nullptr, .check_proc = nullptr, .radio_proc = nullptr,
   .icon_proc = nullptr, .edit_proc = nullptr, .list_proc = nullptr,
   .text_list_proc = nullptr, .textbox_proc = nullptr, .slider_proc = mark_b,
   .menu_proc = nullptr, .window_proc = nullptr,
};

using Forwarder = int (*)(int, DIALOG *, int);
const Forwarder forwarders[] = {
   d_zelk_box_proc, d_zelk_shadow_box_proc, d_zelk_button_proc, d_zelk_push_proc,
   d_zelk_check_proc, d_zelk_radio_proc, d_zelk_icon_proc, d_zelk_edit_proc,
   d_zelk_list_proc, d_zelk_text_list_proc, d_zelk_textbox_proc,
   d_zelk_slider_proc, d_zelk_menu_proc, d_zelk_window_proc,
};

class ThemeInterface : public ::testing::Test {
protected:
   void SetUp() override
   {
      headless_screen(32);
      // Runs before the recorders are reset, so a shutdown it triggers is wiped from the counts
      // the test checks.
      zelk_shutdown();
      rec_a = {};
      rec_b = {};
   }
   void TearDown() override { zelk_shutdown(); }
   // All zero: d1, d2 and flags start at 0 in every test.
   DIALOG row = {};
};

TEST_F(ThemeInterface, WithoutThemeEveryForwarderIsInert)
{
   for (Forwarder f : forwarders)
      for (int msg : { MSG_START, MSG_DRAW, MSG_CLICK, MSG_KEY, MSG_IDLE })
         EXPECT_EQ(f(msg, &row, 7), D_O_K);
   zelk_init(&theme_a);
   zelk_shutdown();
   for (Forwarder f : forwarders)
      EXPECT_EQ(f(MSG_DRAW, &row, 0), D_O_K);
   // Shutdown ran theme_a's hook exactly once and left every forwarder inert again.
   EXPECT_EQ(rec_a.shutdowns, 1);
   zelk_shutdown();   /* a second shutdown does nothing */
   EXPECT_EQ(rec_a.shutdowns, 1);
}

TEST_F(ThemeInterface, ForwardsMessageRowAndCharacterUnchanged)
{
   zelk_init(&theme_a);
   EXPECT_EQ(rec_a.inits, 1);
   EXPECT_EQ(zelk_fg_color, 11);
   EXPECT_EQ(zelk_bg_color, 12);
   for (Forwarder f : forwarders) {
      row.d2 = 0;
      EXPECT_EQ(f(MSG_CHAR, &row, 1234), 0x100);
      EXPECT_EQ(row.d2, 1234);
   }
}

TEST_F(ThemeInterface, SecondRecordTakesOverAtOnceAndEmptySlotsAreInert)
{
   zelk_init(&theme_a);
   zelk_init(&theme_b);
   EXPECT_EQ(rec_a.shutdowns, 0);   /* replaced, not shut down */
   EXPECT_EQ(zelk_fg_color, 21);
   EXPECT_EQ(zelk_bg_color, 22);
   // Only theme_b's slider slot is set, so d_zelk_slider_proc answers 0x200 and the other thirteen
   // forwarders answer D_O_K.
   for (Forwarder f : forwarders)
      EXPECT_EQ(f(MSG_DRAW, &row, 0), f == d_zelk_slider_proc ? 0x200 : D_O_K);
   zelk_shutdown();
   EXPECT_EQ(rec_b.shutdowns, 1);
}

TEST_F(ThemeInterface, NullRecordKeepsColoursAndInstallsNothing)
{
   zelk_init(&theme_a);
   zelk_init(nullptr);
   // A null record leaves the colour snapshot at theme_a's 11 and 12 while no theme answers.
   EXPECT_EQ(zelk_fg_color, 11);
   EXPECT_EQ(zelk_bg_color, 12);
   EXPECT_EQ(d_zelk_box_proc(MSG_DRAW, &row, 0), D_O_K);
   zelk_shutdown();
   // The final shutdown finds no theme installed, so theme_a's hook never runs.
   EXPECT_EQ(rec_a.shutdowns, 0);
}

TEST_F(ThemeInterface, PhotonColoursAreBlackAndBackgroundGrey)
{
   zelk_init(davuriv_theme);
   // makecol depends on the colour depth, so these values assume the 32-bit screen from SetUp.
   EXPECT_EQ(zelk_fg_color, makecol(0, 0, 0));
   EXPECT_EQ(zelk_bg_color, makecol(216, 216, 216));
   EXPECT_EQ(davuriv_fg_color, zelk_fg_color);
   EXPECT_EQ(davuriv_bg_color, zelk_bg_color);
}

} // namespace
