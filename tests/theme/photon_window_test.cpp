/* The photon window frame: frame, bevel, title bar, client area, title. */
#include "headless.h"
#include "glyphs.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <algorithm>

namespace {

// Fixture with one 200 by 120 window at (40, 30), the frame all expected points are relative to.
class PhotonWindow : public PhotonScreen {
protected:
   static constexpr int x = 40, y = 30, w = 200, h = 120;
   // Builds a window row with the title in dp; wx and ww let a test move or resize it
   // horizontally.
   DIALOG row(const char *title, int wx = x, int ww = w)
   {
      return { d_davuriv_window_proc, wx, y, ww, h, 0, 0, 0, 0, 0, 0, (void *)title, nullptr, nullptr };
   }
};

TEST_P(PhotonWindow, FrameBevelTitleBarAndClientArea)
{
   // A null title, so nothing is written in the title bar.
   DIALOG d = row(nullptr);
   EXPECT_EQ(d_davuriv_window_proc(MSG_DRAW, &d, 0), D_O_K);

   struct Point { int px, py, colour; };
   const Point points[] = {
      /* two outlines */
      { x, y, black }, { x + w - 1, y + h - 1, black }, { x + 1, y + 1, window_black },
      { x + w - 2, y + h - 2, window_black }, { x + 100, y + 1, window_black },
      /* bevel rings: left, bottom, right */
      { x + 2, y + 60, white }, { x + 100, y + h - 3, window_gray }, { x + w - 3, y + 60, window_gray },
      { x + 3, y + 60, menu_gray_to }, { x + 100, y + h - 4, menu_gray_to }, { x + w - 4, y + 60, menu_gray_to },
      { x + 4, y + 60, window_gray }, { x + 100, y + h - 5, white }, { x + w - 5, y + 60, white },
      { x + 2, y + h - 3, window_gray },   /* the bottom line comes after the left one */
      /* title bar: four lines, the gradient, the last line, the side edges */
      { x + 100, y + 2, window_blue1 }, { x + 100, y + 3, window_blue2 },
      { x + 100, y + 4, window_blue3 }, { x + 100, y + 5, window_blue2 },
      { x + 100, y + 6, makecol(102, 149, 233) }, { x + 100, y + 19, makecol(71, 118, 202) },
      { x + 100, y + 20, window_blue3 }, { x + 2, y + 3, window_blue2 },
      { x + 2, y + 10, window_blue1 }, { x + w - 3, y + 10, window_blue3 },
      { x + 2, y + 20, window_blue1 }, { x + w - 3, y + 20, window_blue3 }, { x + 2, y + 21, white },
      /* client area */
      { x + 5, y + 21, normal }, { x + w - 6, y + h - 6, normal },
      /* nothing outside */
      { x - 1, y, untouched() }, { x + w, y + h - 1, untouched() }, { x, y + h, untouched() },
   };
   // The failure message prints the point relative to the window's corner.
   for (const Point &p : points)
      EXPECT_EQ(px(p.px, p.py), p.colour) << "(" << p.px - x << ", " << p.py - y << ")";
   // The client area, from x+5, y+21 to x+w-6, y+h-6, is filled with the normal colour.
   EXPECT_TRUE(filled(x + 5, y + 21, x + w - 6, y + h - 6, normal));
   // With no title, no black pixel appears anywhere in the title bar.
   EXPECT_TRUE(nowhere(x + 2, y + 2, x + w - 3, y + 20, black));   /* no title */
}

TEST_P(PhotonWindow, TitleIsCentredAndCutAtTheOuterEdges)
{
   struct Case { const char *title; int ww; };
   // A width of w+1 = 201 checks rounding: 201/2 = 100 and 24/2 = 12 put "Abc" at x+88.
   const Case cases[] = { { "Hello", w }, { "Abc", w + 1 }, { "A title far wider than its window", 100 } };
   for (const Case &t : cases) {
      SCOPED_TRACE(t.title);
      clear_to_color(screen, untouched());
      DIALOG d = row(t.title, x, t.ww);
      d_davuriv_window_proc(MSG_DRAW, &d, 0);
      // "Hello" is 40 pixels wide, so tx = x+100-20 = x+80.
      int tx = x + t.ww / 2 - text_length(font, t.title) / 2;
      /* literal text, black, over the frame columns x+1 and x+w-2 too */
      EXPECT_TRUE(text_at(t.title, tx, y + 8, black, x + t.ww - 1 - tx, std::max(0, x + 1 - tx)));
      // On the title rows, everything left of the window and right of x+ww stays untouched.
      EXPECT_TRUE(filled(0, y + 8, x - 1, y + 15, untouched()));
      EXPECT_TRUE(filled(x + t.ww, y + 8, screen->w - 1, y + 15, untouched()));
   }
}

TEST_P(PhotonWindow, ClippingAndTextModeAreRestored)
{
   for (const char *title : { (const char *)nullptr, "Title" })
      for (int clipping : { TRUE, FALSE }) {
         SCOPED_TRACE(::testing::Message() << (title ? title : "null") << " " << clipping);
         // Opens the clip to the whole screen so the clear reaches every pixel, then sets the
         // caller's clip that the window must give back.
         set_clip_state(screen, TRUE);
         set_clip_rect(screen, 0, 0, screen->w - 1, screen->h - 1);
         clear_to_color(screen, untouched());
         set_clip_rect(screen, 50, 40, 120, 90);
         set_clip_state(screen, clipping);
         // A non-default text mode that the window must leave unchanged.
         _textmode = grey(77);
         DIALOG d = row(title);
         d_davuriv_window_proc(MSG_DRAW, &d, 0);

         int x1, y1, x2, y2;
         get_clip_rect(screen, &x1, &y1, &x2, &y2);
         EXPECT_EQ(x1, 50);
         EXPECT_EQ(y1, 40);
         EXPECT_EQ(x2, 120);
         EXPECT_EQ(y2, 90);
         EXPECT_EQ(get_clip_state(screen), clipping);
         EXPECT_EQ(_textmode, grey(77));
         /* the frame itself keeps to the caller's clip */
         EXPECT_EQ(px(x + w - 1, y + h - 1) == untouched(), !!clipping);
      }
   // Restores the whole-screen clip with clipping on.
   set_clip_state(screen, TRUE);
   set_clip_rect(screen, 0, 0, screen->w - 1, screen->h - 1);
}

TEST_P(PhotonWindow, OtherMessagesDoNothing)
{
   DIALOG d = row("Title");
   // A copy used to confirm that no message changed flags, d1 or d2.
   DIALOG before = d;
   for (int msg : { MSG_START, MSG_END, MSG_CLICK, MSG_DCLICK, MSG_KEY, MSG_CHAR, MSG_UCHAR,
                    MSG_XCHAR, MSG_WANTFOCUS, MSG_GOTFOCUS, MSG_LOSTFOCUS, MSG_GOTMOUSE,
                    MSG_IDLE, MSG_RADIO, MSG_WHEEL }) {
      // Each message is sent with c = 'a' and must return D_O_K.
      EXPECT_EQ(d_davuriv_window_proc(msg, &d, 'a'), D_O_K) << msg;
   }
   // changed() must report a count of 0 after all the messages.
   EXPECT_EQ(changed().count, 0);
   EXPECT_EQ(d.flags, before.flags);
   EXPECT_EQ(d.d1, before.d1);
   EXPECT_EQ(d.d2, before.d2);
}

INSTANTIATE_TEST_SUITE_P(Depths, PhotonWindow, ALL_DEPTHS);

} // namespace
