#include "finger.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <climits>
#include <vector>

namespace {

class PhotonSlider : public PhotonScreen {
protected:
   DIALOG slider(int x, int y, int w, int h, int d1, int d2)
   {
      return { d_zelk_slider_proc, x, y, w, h, 0, 0, 0, 0, d1, d2, nullptr, nullptr, nullptr };
   }
   /* Columns of row y (rows of column x) in [from, to] holding `colour`. */
   std::vector<int> along_row(int y, int from, int to, int colour)
   {
      std::vector<int> v;
      for (int x = from; x <= to; x++)
         if (px(x, y) == colour)
            v.push_back(x);
      return v;
   }
   std::vector<int> along_column(int x, int from, int to, int colour)
   {
      std::vector<int> v;
      for (int y = from; y <= to; y++)
         if (px(x, y) == colour)
            v.push_back(y);
      return v;
   }
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonSlider, ALL_DEPTHS);

/* The settings window's slider: 150 by 12 at (145, 60), d1 = 5, d2 = 2. */
TEST_P(PhotonSlider, HorizontalTrackCapsMarksAndHandle)
{
   DIALOG d = slider(145, 60, 150, 12, 5, 2);
   EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &d, 0), D_O_K);

   Changed c = changed();
   EXPECT_EQ(c.count, 150 * 12);
   EXPECT_EQ(c.x1, 145);
   EXPECT_EQ(c.x2, 294);
   /* background above the track, beside the handle */
   EXPECT_TRUE(filled(145, 60, 199, 62, normal));
   EXPECT_TRUE(filled(213, 60, 294, 62, normal));
   /* track rows 63..67, columns 146..293, outside the handle */
   const int track[] = { check_gray2, slider_gray2, slider_gray1, container_black, slider_white1 };
   for (int i = 0; i < 5; i++) {
      EXPECT_TRUE(filled(146, 63 + i, 199, 63 + i, track[i])) << "row " << 63 + i;
      EXPECT_TRUE(filled(213, 63 + i, 293, 63 + i, track[i])) << "row " << 63 + i;
   }
   /* end caps */
   for (int x : { 145, 294 }) {
      EXPECT_TRUE(filled(x, 65, x, 66, slider_gray2)) << x;
      EXPECT_EQ(px(x, 64), normal);
      EXPECT_EQ(px(x, 67), normal);
   }
   /* ten marks on row 69; the one at 210 lies under the handle */
   EXPECT_EQ(along_row(69, 145, 199, slider_white1), (std::vector<int>{ 146, 162, 178, 194 }));
   EXPECT_EQ(along_row(69, 213, 294, slider_white1), (std::vector<int>{ 226, 242, 258, 274, 293 }));
   EXPECT_EQ(along_row(70, 145, 294, slider_gray3),
             (std::vector<int>{ 147, 163, 179, 195, 227, 243, 259, 275, 294 }));
   /* handle at pos 55: columns 200 to 212, rows 60 to 71 */
   EXPECT_EQ(along_row(60, 145, 294, container_black), (std::vector<int>{
      200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211 }));
   EXPECT_TRUE(filled(200, 60, 200, 70, container_black));
   EXPECT_TRUE(filled(212, 61, 212, 71, slider_gray5));
   EXPECT_TRUE(filled(201, 71, 212, 71, slider_gray5));
   EXPECT_EQ(px(212, 60), normal);
   EXPECT_EQ(px(200, 71), normal);
   /* gradient top to bottom */
   EXPECT_TRUE(filled(202, 62, 208, 62, grey(237)));
   EXPECT_TRUE(filled(202, 68, 208, 68, grey(197)));
}

struct PosCase {
   int d1, d2, pos;
};

const PosCase pos_cases[] = {
   { 5, 0, 1 }, { 5, 1, 28 }, { 5, 2, 55 }, { 5, 3, 82 }, { 5, 4, 109 }, { 5, 5, 136 },
   { 4, 1, 35 },     /* 33.75 rounds up to 34 */
   { 4, 3, 102 },
   { 100, 50, 68 },  /* the ratio loses its fraction first: 67.49..., not 67.5 */
   { 100, 100, 136 },
   { 5, 6, 163 },    /* not clamped: past the track */
};

TEST_P(PhotonSlider, HandleOffsetForEachValue)
{
   for (const PosCase &k : pos_cases) {
      SCOPED_TRACE(::testing::Message() << "d1 " << k.d1 << " d2 " << k.d2);
      /* horizontal: outline columns x+pos .. x+pos+11 on the top row */
      clear_to_color(screen, untouched());
      DIALOG h = slider(145, 60, 150, 12, k.d1, k.d2);
      d_zelk_slider_proc(MSG_DRAW, &h, 0);
      auto cols = along_row(60, 0, screen->w - 1, container_black);
      ASSERT_EQ(cols.size(), 12u);
      EXPECT_EQ(cols.front(), 145 + k.pos);
      EXPECT_EQ(cols.back(), 145 + k.pos + 11);

      /* vertical 12 by 150 at (20, 100): value 0 at the bottom */
      clear_to_color(screen, untouched());
      DIALOG v = slider(20, 100, 12, 150, k.d1, k.d2);
      d_zelk_slider_proc(MSG_DRAW, &v, 0);
      auto rows = along_column(20, 0, screen->h - 1, container_black);
      ASSERT_EQ(rows.size(), 12u);
      EXPECT_EQ(rows.front(), 100 + 150 - k.pos - 13);
      EXPECT_EQ(rows.back(), 100 + 150 - k.pos - 13 + 11);
   }
}

TEST_P(PhotonSlider, VerticalTrackCapsMarksAndHandle)
{
   DIALOG d = slider(20, 100, 12, 150, 5, 0);
   d_zelk_slider_proc(MSG_DRAW, &d, 0);
   EXPECT_EQ(changed().count, 12 * 150);
   /* track columns 23..27 (cx = 26), rows 101..248, above the handle */
   const int track[] = { check_gray2, slider_gray2, slider_gray1, container_black, slider_white1 };
   for (int i = 0; i < 5; i++)
      EXPECT_TRUE(filled(23 + i, 101, 23 + i, 235, track[i])) << "column " << 23 + i;
   EXPECT_TRUE(filled(25, 100, 26, 100, slider_gray2));
   EXPECT_TRUE(filled(25, 249, 26, 249, slider_gray2));
   EXPECT_EQ(px(24, 100), normal);
   EXPECT_EQ(px(27, 100), normal);
   /* marks down column 29 at 101 + 16k; value 0 covers the last two */
   EXPECT_EQ(along_column(29, 100, 235, slider_white1),
             (std::vector<int>{ 101, 117, 133, 149, 165, 181, 197, 213, 229 }));
   /* handle from row 236 (value 0) with its shadow to row 248, gradient
    * from left to right */
   EXPECT_TRUE(filled(20, 236, 30, 236, container_black));
   EXPECT_TRUE(filled(21, 248, 31, 248, slider_gray5));
   EXPECT_TRUE(filled(22, 238, 22, 244, grey(237)));
   EXPECT_TRUE(filled(28, 238, 28, 244, grey(197)));
   EXPECT_EQ(px(20, 249), normal);

   /* at the top for d1; the last mark now shows, reaching row y+h-1 */
   clear_to_color(screen, untouched());
   d.d2 = 5;
   d_zelk_slider_proc(MSG_DRAW, &d, 0);
   EXPECT_TRUE(filled(20, 101, 30, 101, container_black));
   EXPECT_EQ(px(29, 248), slider_white1);
   EXPECT_EQ(px(30, 249), slider_gray3);
}

/* h >= w is vertical, as for the stock slider. */
TEST_P(PhotonSlider, SquareIsVerticalWiderIsHorizontal)
{
   /* handle at the value's end, so the track shows at the other end */
   DIALOG sq = slider(300, 200, 20, 20, 1, 1);
   d_zelk_slider_proc(MSG_DRAW, &sq, 0);
   EXPECT_EQ(px(310, 218), container_black);   /* track column cx at the bottom */
   EXPECT_EQ(px(311, 218), slider_white1);
   EXPECT_EQ(px(300, 201), container_black);   /* handle's top-left, across the width */
   EXPECT_EQ(px(318, 201), container_black);

   clear_to_color(screen, untouched());
   DIALOG wide = slider(300, 200, 21, 20, 1, 1);
   d_zelk_slider_proc(MSG_DRAW, &wide, 0);
   EXPECT_EQ(px(302, 210), container_black);   /* track row cy at the left */
   EXPECT_EQ(px(302, 211), slider_white1);
   EXPECT_EQ(px(307, 200), container_black);   /* handle at pos 7, full height */
   EXPECT_EQ(px(307, 218), container_black);
}

TEST_P(PhotonSlider, ShortTracks)
{
   /* length 17: q = 1, s = 15: a mark at each end, the handle between */
   DIALOG d17 = slider(10, 10, 17, 12, 2, 1);
   d_zelk_slider_proc(MSG_DRAW, &d17, 0);
   EXPECT_EQ(along_row(20, 10, 26, button_border_gray), (std::vector<int>{ 11, 25 }));
   EXPECT_EQ(px(26, 20), slider_gray3);

   /* shorter than 17: no marks, but background, track, caps and handle */
   for (int len : { 16, 15 }) {
      SCOPED_TRACE(len);
      clear_to_color(screen, untouched());
      DIALOG d = slider(10, 10, len, 12, 2, 1);
      EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &d, 0), D_O_K);
      EXPECT_EQ(changed().count, len * 12);
      EXPECT_TRUE(along_row(20, 10, 9 + len, slider_gray3).empty());
      EXPECT_TRUE(along_row(20, 10, 9 + len, button_border_gray).empty());
      EXPECT_EQ(px(10, 15), slider_gray2);
      EXPECT_EQ(px(9 + len, 16), slider_gray2);
      EXPECT_EQ(along_row(10, 10, 9 + len, container_black).size(), 12u);
   }
   /* degenerate sizes draw what they can and return */
   for (auto [w, h] : { std::pair{ 3, 2 }, std::pair{ 2, 2 }, std::pair{ 1, 0 }, std::pair{ 0, 0 },
                        std::pair{ -5, -20 } }) {
      DIALOG d = slider(10, 10, w, h, 2, 1);
      EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &d, 0), D_O_K) << w << "x" << h;
   }
}

/* No range: everything but the handle; and no message divides by zero. */
TEST_P(PhotonSlider, ZeroRangeHasNoHandleAndStaysInert)
{
   DIALOG d = slider(145, 60, 150, 12, 0, 0);
   EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &d, 0), D_O_K);
   EXPECT_TRUE(along_row(60, 145, 294, container_black).empty());
   EXPECT_TRUE(filled(146, 66, 293, 66, container_black));
   EXPECT_EQ(along_row(69, 145, 294, slider_white1).size(), 10u);

   for (int msg : { MSG_START, MSG_WANTFOCUS, MSG_KEY, MSG_CHAR, MSG_WHEEL, MSG_CLICK, MSG_IDLE }) {
      EXPECT_EQ(d_zelk_slider_proc(msg, &d, KEY_RIGHT << 8), D_O_K) << msg;
      EXPECT_EQ(d.d2, 0);
   }
}

/* A value from a hand-edited file can be anything; the handle then lies
 * far off the track and nothing overflows. */
TEST_P(PhotonSlider, ExtremeValuesPutTheHandleFarOff)
{
   for (int d1 : { 1, 5, -5 })
      for (int d2 : { INT_MAX, INT_MIN }) {
         SCOPED_TRACE(::testing::Message() << "d1 " << d1 << " d2 " << d2);
         clear_to_color(screen, untouched());
         DIALOG h = slider(145, 60, 150, 12, d1, d2);
         EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &h, 0), D_O_K);
         EXPECT_TRUE(along_row(60, 0, screen->w - 1, container_black).empty());
         EXPECT_TRUE(filled(146, 66, 293, 66, container_black));

         clear_to_color(screen, untouched());
         DIALOG v = slider(145, 60, 12, 150, d1, d2);
         EXPECT_EQ(d_zelk_slider_proc(MSG_DRAW, &v, 0), D_O_K);
         EXPECT_TRUE(along_column(145, 0, screen->h - 1, container_black).empty());
         EXPECT_TRUE(filled(151, 61, 151, 208, container_black));
      }
}

/* --- behaviour: the stock slider's, with the callback's result passed on --- */

int callback_result = D_O_K;
std::vector<std::pair<void *, int>> calls;

int on_change(void *dp3, int d2)
{
   calls.push_back({ dp3, d2 });
   return callback_result;
}

class PhotonSliderDialog : public WithFinger<PhotonSlider> {
protected:
   int tag = 0;
   DIALOG dialog[4] = {
      { d_zelk_box_proc, 0, 0, 400, 200, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
      { d_zelk_slider_proc, 145, 60, 150, 12, 0, 0, 0, 0, 5, 2, nullptr, (void *)on_change, &tag },
      Finger::row(),
      {},
   };
   void SetUp() override
   {
      WithFinger::SetUp();
      calls.clear();
      callback_result = D_O_K;
   }
   int handle_column() { return along_row(60, 145, 294, container_black).front(); }
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonSliderDialog, ALL_DEPTHS);

TEST_P(PhotonSliderDialog, CallbackResultPassesThroughUnchanged)
{
   DIALOG &s = dialog[1];
   s.flags |= D_GOTFOCUS;
   for (int r : { D_O_K, D_REDRAW, D_CLOSE, D_REDRAW | D_WANTFOCUS }) {
      SCOPED_TRACE(r);
      calls.clear();
      callback_result = r;
      s.d2 = 2;
      EXPECT_EQ(d_zelk_slider_proc(MSG_CHAR, &s, KEY_RIGHT << 8), D_USED_CHAR | r);
      EXPECT_EQ(d_zelk_slider_proc(MSG_WHEEL, &s, 1), r);
      EXPECT_EQ(s.d2, 4);
      EXPECT_EQ(calls, (std::vector<std::pair<void *, int>>{ { &tag, 3 }, { &tag, 4 } }));
   }
   /* no change, no call */
   calls.clear();
   s.d2 = 5;
   EXPECT_EQ(d_zelk_slider_proc(MSG_WHEEL, &s, 1), D_O_K);
   EXPECT_TRUE(calls.empty());
   EXPECT_EQ(d_zelk_slider_proc(MSG_WANTFOCUS, &s, 0), D_WANTFOCUS);
}

TEST_P(PhotonSliderDialog, KeysMoveTheValueAndRedrawThePhotonHandle)
{
   struct {
      int scancode, d2;
   } steps[] = { { KEY_RIGHT, 3 }, { KEY_END, 5 }, { KEY_LEFT, 4 }, { KEY_HOME, 0 } };
   DialogRun run(dialog, 1);
   run.pass();
   EXPECT_EQ(handle_column(), 145 + 55);
   for (auto &k : steps) {
      simulate_keypress(k.scancode << 8);
      EXPECT_TRUE(run.pass());
      EXPECT_EQ(dialog[1].d2, k.d2);
      EXPECT_EQ(calls.back(), (std::pair<void *, int>{ &tag, k.d2 }));
      EXPECT_EQ(handle_column(), 145 + 27 * k.d2 + 1);
      EXPECT_EQ(px(294, 69), button_border_gray);   /* photon marks, not the stock look */
   }
}

TEST_P(PhotonSliderDialog, CallbackClosingTheDialogCloses)
{
   callback_result = D_CLOSE;
   DialogRun run(dialog, 1);
   run.pass();
   simulate_keypress(KEY_LEFT << 8);
   EXPECT_FALSE(run.pass());
   EXPECT_EQ(run.close(), 1);
   EXPECT_EQ(dialog[1].d2, 1);
}

TEST_P(PhotonSliderDialog, ClickSetsValueFromPointer)
{
   DialogRun run(dialog);
   run.pass();
   /* the stock mapping (7-pixel handle): column 234 is value 3 */
   Finger::click(run, 234, 65);
   EXPECT_EQ(dialog[1].d2, 3);
   EXPECT_EQ(calls, (std::vector<std::pair<void *, int>>{ { &tag, 3 } }));
   EXPECT_EQ(handle_column(), 145 + 82);
}

} // namespace
