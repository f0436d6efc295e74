#include "headless.h"
#include <zelk/zelk.h>
#include <zelk/photon/davuriv.h>
#include <string>
#include <vector>

namespace {

/* A recording theme: counts init/shutdown and answers every message with
 * its own mark, so a test can see which record a forwarder consulted. */
struct Recorder {
   int inits = 0, shutdowns = 0, fg = 0, bg = 0;
};
Recorder rec_a, rec_b;
/* init and shutdown of both records in the order they ran: 'A', 'a', 'B', 'b' */
std::string order;

int mark_a(int, DIALOG *d, int c) { d->d2 = c; return 0x100; }
int mark_b(int, DIALOG *, int) { return 0x200; }

ZELK_THEME theme_a = {
   .fg_color = &rec_a.fg, .bg_color = &rec_a.bg,
   .init = [] { rec_a.inits++; rec_a.fg = 11; rec_a.bg = 12; order += 'A'; },
   .shutdown = [] { rec_a.shutdowns++; order += 'a'; },
   .box_proc = mark_a, .shadow_box_proc = mark_a, .button_proc = mark_a,
   .push_proc = mark_a, .check_proc = mark_a, .radio_proc = mark_a,
   .icon_proc = mark_a, .edit_proc = mark_a, .list_proc = mark_a,
   .text_list_proc = mark_a, .textbox_proc = mark_a, .slider_proc = mark_a,
   .menu_proc = mark_a, .window_proc = mark_a,
};

/* Only a slider: every other slot is empty. */
ZELK_THEME theme_b = {
   .fg_color = &rec_b.fg, .bg_color = &rec_b.bg,
   .init = [] { rec_b.inits++; rec_b.fg = 21; rec_b.bg = 22; order += 'B'; },
   .shutdown = [] { rec_b.shutdowns++; order += 'b'; },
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
      zelk_shutdown();
      rec_a = {};
      rec_b = {};
      order.clear();
   }
   void TearDown() override { zelk_shutdown(); }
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
   row.d1 = 1;   /* a slider with a range gets every message */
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
   EXPECT_EQ(order, "AaB");   /* the old one is shut down before the new one starts */
   EXPECT_EQ(zelk_fg_color, 21);
   EXPECT_EQ(zelk_bg_color, 22);
   for (Forwarder f : forwarders)
      EXPECT_EQ(f(MSG_DRAW, &row, 0), f == d_zelk_slider_proc ? 0x200 : D_O_K);
   zelk_shutdown();
   EXPECT_EQ(rec_b.shutdowns, 1);
}

TEST_F(ThemeInterface, NullRecordShutsTheOldOneDownAndKeepsColours)
{
   zelk_init(&theme_a);
   zelk_init(nullptr);
   EXPECT_EQ(rec_a.shutdowns, 1);
   EXPECT_EQ(zelk_fg_color, 11);
   EXPECT_EQ(zelk_bg_color, 12);
   EXPECT_EQ(d_zelk_box_proc(MSG_DRAW, &row, 0), D_O_K);
   zelk_shutdown();
   EXPECT_EQ(rec_a.shutdowns, 1);
}

TEST_F(ThemeInterface, InstallingOverPhotonTakesItsMenuHooksAway)
{
   zelk_init(davuriv_theme);
   EXPECT_NE(gui_menu_draw_menu, nullptr);
   EXPECT_NE(gui_menu_draw_menu_item, nullptr);
   zelk_init(&theme_a);
   EXPECT_EQ(gui_menu_draw_menu, nullptr);
   EXPECT_EQ(gui_menu_draw_menu_item, nullptr);
}

/* A theme that only draws: its push and slider slots are the stock
 * button and slider with a recorded drawing.  What a push button and a
 * slider with no range do beyond that comes from the interface. */
struct Drawn {
   std::vector<int> messages;   /* what reached the slot */
   int draws = 0, selected_at_draw = -1;
} drawn;
int fake_fg = 0, fake_bg = 0;

int drawing_push(int msg, DIALOG *d, int c)
{
   drawn.messages.push_back(msg);
   if (msg == MSG_DRAW) {
      drawn.draws++;
      drawn.selected_at_draw = d->flags & D_SELECTED;
      return D_O_K;
   }
   return d_button_proc(msg, d, c);
}

int drawing_slider(int msg, DIALOG *d, int c)
{
   drawn.messages.push_back(msg);
   return msg == MSG_DRAW ? D_O_K : d_slider_proc(msg, d, c);
}

ZELK_THEME drawing_only = {
   .fg_color = &fake_fg, .bg_color = &fake_bg,
   .init = [] {}, .shutdown = [] {},
   .box_proc = nullptr, .shadow_box_proc = nullptr, .button_proc = nullptr,
   .push_proc = drawing_push, .check_proc = nullptr, .radio_proc = nullptr,
   .icon_proc = nullptr, .edit_proc = nullptr, .list_proc = nullptr,
   .text_list_proc = nullptr, .textbox_proc = nullptr, .slider_proc = drawing_slider,
   .menu_proc = nullptr, .window_proc = nullptr,
};

struct Called {
   int calls = 0, draws_before = -1;
   DIALOG *object = nullptr;
   int result = D_O_K;
} called;

int on_push(DIALOG *d)
{
   called.calls++;
   called.object = d;
   called.draws_before = drawn.draws;
   return called.result;
}

class InterfaceBehaviour : public ThemeInterface {
protected:
   void SetUp() override
   {
      ThemeInterface::SetUp();
      drawn = {};
      called = {};
      zelk_init(&drawing_only);
   }
};

/* The callback's bits replace the stock D_CLOSE, after the button was
 * redrawn released; without activation or without dp3 nothing is called. */
TEST_F(InterfaceBehaviour, PushButtonCallbackProtocol)
{
   DIALOG push = { d_zelk_push_proc, 0, 0, 50, 20, 0, 0, 0, 0, 0, 0, nullptr, nullptr, (void *)on_push };
   EXPECT_EQ(d_zelk_push_proc(MSG_WANTFOCUS, &push, 0), D_WANTFOCUS);
   EXPECT_TRUE(push.flags & D_EXIT);
   EXPECT_EQ(called.calls, 0);
   for (int r : { D_O_K, D_CLOSE, D_REDRAW | D_WANTFOCUS }) {
      called = {};
      drawn.draws = 0;
      called.result = r;
      EXPECT_EQ(d_zelk_push_proc(MSG_KEY, &push, 0), r);
      EXPECT_EQ(called.calls, 1);
      EXPECT_EQ(called.object, &push);
      EXPECT_EQ(called.draws_before, 1);
      EXPECT_EQ(drawn.selected_at_draw, 0);
   }
   push.dp3 = nullptr;
   EXPECT_EQ(d_zelk_push_proc(MSG_KEY, &push, 0), D_O_K);
}

TEST_F(InterfaceBehaviour, SliderWithoutRangeOnlyGetsDrawn)
{
   DIALOG slider = { d_zelk_slider_proc, 0, 0, 100, 12, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr };
   for (int msg : { MSG_START, MSG_DRAW, MSG_WANTFOCUS, MSG_KEY, MSG_CHAR, MSG_WHEEL, MSG_CLICK, MSG_IDLE })
      EXPECT_EQ(d_zelk_slider_proc(msg, &slider, KEY_RIGHT << 8), D_O_K) << msg;
   EXPECT_EQ(drawn.messages, std::vector<int>{ MSG_DRAW });
   EXPECT_EQ(slider.d2, 0);
   /* with a range the stock behaviour is there */
   slider.d1 = 10;
   EXPECT_EQ(d_zelk_slider_proc(MSG_WANTFOCUS, &slider, 0), D_WANTFOCUS);
   EXPECT_EQ(d_zelk_slider_proc(MSG_CHAR, &slider, KEY_RIGHT << 8), D_USED_CHAR);
   EXPECT_EQ(slider.d2, 1);
}

TEST_F(ThemeInterface, PhotonColoursAreBlackAndBackgroundGrey)
{
   zelk_init(davuriv_theme);
   EXPECT_EQ(zelk_fg_color, makecol(0, 0, 0));
   EXPECT_EQ(zelk_bg_color, makecol(216, 216, 216));
   EXPECT_EQ(davuriv_fg_color, zelk_fg_color);
   EXPECT_EQ(davuriv_bg_color, zelk_bg_color);
}

} // namespace
