/*
 * Tests the Photon drawing primitives (gradient fills, container and box frames, text output, the
 * scrollbar, and the slider mark and cursor) by drawing on a screen reset to untouched() and
 * checking exact pixel colours. Every suite is instantiated over ALL_DEPTHS, so each expectation
 * must hold at every colour depth. changed() gives the number and bounding box of pixels that are
 * no longer untouched(), which catches stray drawing outside the checked areas. PhotonScrollbar
 * adds an along/across mapping so one case table covers both orientations of the bar.
 */
#include "photon_pixels.h"
#include "photon/photon.h"
#include <set>

namespace {

class PhotonPrimitives : public PhotonScreen {};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonPrimitives, ALL_DEPTHS);

/* --- rectgouraud --- */

TEST_P(PhotonPrimitives, GradientRowByRowRoundsTowardFirstEnd)
{
   // The box spans 21 columns by 4 rows. The range is split into 3 steps of 40/3: 235, 221.67
   // rounds to 222, 208.33 rounds to 209, then 195. Each fraction goes toward the first end, as
   // the test name says.
   rectgouraud(screen, 20, 10, 40, 13, &button_gray_range, 0);
   const int greys[] = { 235, 222, 209, 195 };
   for (int j = 0; j < 4; j++)
      EXPECT_TRUE(filled(20, 10 + j, 40, 10 + j, grey(greys[j]))) << "row " << 10 + j;
   Changed c = changed();
   // 21 by 4 gives 84 pixels, and the bounding box must match the arguments exactly, so no pixel
   // is drawn outside.
   EXPECT_EQ(c.count, 21 * 4);
   EXPECT_EQ(c.x1, 20);
   EXPECT_EQ(c.y1, 10);
   EXPECT_EQ(c.x2, 40);
   EXPECT_EQ(c.y2, 13);
}

TEST_P(PhotonPrimitives, GradientColumnByColumnForAnyTrueVertical)
{
   // Any non-zero value, not just TRUE, must switch the gradient to columns.
   for (int vertical : { TRUE, 1, 2 }) {
      clear_to_color(screen, untouched());
      rectgouraud(screen, 10, 30, 13, 60, &scrollbar_gray_range, vertical);
      // The same rounding, from the other end of the range: 195, 208.33 rounds to 208, 221.67
      // rounds to 221, then 235.
      const int greys[] = { 195, 208, 221, 235 };
      for (int i = 0; i < 4; i++)
         EXPECT_TRUE(filled(10 + i, 30, 10 + i, 60, grey(greys[i])))
            << "vertical " << vertical << ", column " << 10 + i;
      EXPECT_EQ(changed().count, 4 * 31);
   }
}

TEST_P(PhotonPrimitives, GradientWithReversedSpanDrawsNothing)
{
   // The first call has x2 below x1 and the second has y2 below y1, so both orientations are
   // checked for an empty span.
   rectgouraud(screen, 13, 10, 10, 20, &button_gray_range, TRUE);
   rectgouraud(screen, 10, 20, 20, 10, &button_gray_range, 0);
   EXPECT_EQ(changed().count, 0);
}

/* A one-line gradient has no span to divide by: it is the first-end colour. */
TEST_P(PhotonPrimitives, GradientOfOneLineTakesFirstEndColour)
{
   rectgouraud(screen, 50, 5, 50, 9, &window_blue_range, TRUE);
   EXPECT_TRUE(filled(50, 5, 50, 9, makecol(102, 149, 233)));
   rectgouraud(screen, 60, 7, 64, 7, &button_gray_range, 0);
   EXPECT_TRUE(filled(60, 7, 64, 7, grey(235)));
   // Each call draws a single line of 5 pixels; together they give the count of 10.
   EXPECT_EQ(changed().count, 10);
}

/* --- photon_container, photon_box --- */

TEST_P(PhotonPrimitives, ContainerRingsLeaveTwoOuterCornersAndInside)
{
   photon_container(screen, 0, 0, 10, 6);
   // The top-right and bottom-left corners are the only pixels of the outer ring that stay
   // untouched.
   EXPECT_EQ(px(9, 0), untouched());
   EXPECT_EQ(px(0, 5), untouched());
   /* black inner ring */
   EXPECT_TRUE(filled(1, 1, 8, 1, container_black));
   EXPECT_TRUE(filled(1, 4, 8, 4, container_black));
   EXPECT_TRUE(filled(1, 1, 1, 4, container_black));
   EXPECT_TRUE(filled(8, 1, 8, 4, container_black));
   /* outer ring: dark top and left, light bottom and right */
   EXPECT_TRUE(filled(0, 0, 8, 0, container_gray1));
   EXPECT_TRUE(filled(0, 0, 0, 4, container_gray1));
   EXPECT_TRUE(filled(1, 5, 9, 5, container_gray2));
   EXPECT_TRUE(filled(9, 1, 9, 5, container_gray2));
   /* inside untouched */
   EXPECT_TRUE(filled(2, 2, 7, 3, untouched()));
   // The 10 by 6 area, minus the 2 untouched corners and the 6 by 2 inside at (2,2)-(7,3), leaves
   // 46 drawn pixels.
   EXPECT_EQ(changed().count, 10 * 6 - 2 - 12);
}

TEST_P(PhotonPrimitives, BoxFillsInsideOfFrame)
{
   int fill = makecol(40, 80, 120);
   // A 5 by 5 box puts the black frame at (4,5)-(6,7) and leaves a single fill pixel at (5,6).
   photon_box(screen, 3, 4, 5, 5, fill);
   EXPECT_TRUE(filled(5, 6, 5, 6, fill));
   EXPECT_TRUE(filled(4, 5, 6, 5, container_black));
   EXPECT_TRUE(filled(4, 7, 6, 7, container_black));
   EXPECT_EQ(px(4, 6), container_black);
   EXPECT_EQ(px(6, 6), container_black);
   EXPECT_EQ(px(7, 4), untouched());
   EXPECT_EQ(px(3, 8), untouched());
   // 25 pixels minus the 2 untouched outer corners gives 23.
   EXPECT_EQ(changed().count, 23);

   clear_to_color(screen, untouched());
   photon_box(screen, 20, 20, 30, 12, fill);
   // In the larger box the fill runs from x+2 to x+w-3 and from y+2 to y+h-3.
   EXPECT_TRUE(filled(22, 22, 47, 29, fill));
}

/* --- photon_textout --- */

TEST_P(PhotonPrimitives, TextPlainIsBlackWithoutBackground)
{
   const char *s = "Sound";
   int n = text_length(font, s), th = text_height(font);
   photon_textout(screen, s, 40, 30, 0, 0);
   Changed c = changed();
   ASSERT_GT(c.count, 0);
   EXPECT_GE(c.x1, 40);
   EXPECT_GE(c.y1, 30);
   EXPECT_LT(c.x2, 40 + n);
   EXPECT_LT(c.y2, 30 + th);
   // Every changed pixel is black and lies inside the text cell, so no background was drawn.
   EXPECT_EQ(pixels_of(screen, black, 40, 30, 40 + n, 30 + th).size(), size_t(c.count));

   /* centred on x */
   clear_to_color(screen, untouched());
   photon_textout(screen, s, 200, 30, 0, TRUE);
   c = changed();
   // With centring on, drawing starts at x - n/2.
   EXPECT_GE(c.x1, 200 - n / 2);
   EXPECT_LT(c.x2, 200 - n / 2 + n);
   EXPECT_LT(c.x1, 200);
}

TEST_P(PhotonPrimitives, TextDisabledIsEmbossed)
{
   const char *s = "Joystick";
   int th = text_height(font);
   photon_textout(screen, s, 40, 30, 0, 0);
   // Records the plain glyph pixels as the reference for the disabled look.
   auto glyph = pixels_of(screen, black, 0, 0, screen->w - 1, screen->h - 1);
   ASSERT_FALSE(glyph.empty());

   clear_to_color(screen, untouched());
   photon_textout(screen, s, 40, 30, D_DISABLED, 0);
   /* the grey text covers exactly the plain glyphs; the white copy shows
    * one pixel right and down wherever the grey does not cover it */
   EXPECT_EQ(pixels_of(screen, shadow, 0, 0, screen->w - 1, screen->h - 1), glyph);
   auto whites = pixels_of(screen, white, 0, 0, screen->w - 1, screen->h - 1);
   ASSERT_FALSE(whites.empty());
   // Each glyph pixel's down-right neighbour must be white, unless that neighbour is itself a
   // glyph pixel.
   for (auto [x, y] : glyph) {
      bool covered = glyph.count({ x + 1, y + 1 });
      EXPECT_EQ(whites.count({ x + 1, y + 1 }), covered ? 0u : 1u) << x + 1 << ", " << y + 1;
   }
   for (auto [x, y] : whites)
      EXPECT_TRUE(glyph.count({ x - 1, y - 1 })) << x << ", " << y;
   // Only grey and white pixels were drawn. The last check confirms that no underline appears
   // without D_GOTFOCUS.
   EXPECT_EQ(size_t(changed().count), glyph.size() + whites.size());
   EXPECT_EQ(pixels_of(screen, highlight, 0, 30 + th, screen->w - 1, 30 + th).size(), 0u);
}

TEST_P(PhotonPrimitives, TextFocusUnderlinesRowBelow)
{
   const char *s = "Graphics";
   int n = text_length(font, s), th = text_height(font);
   struct {
      int flags, centre, first, last;
   } cases[] = {
      { D_GOTFOCUS, 0, 100, 100 + n - 1 },
      { D_GOTFOCUS, TRUE, 100 - n / 2, 100 + n / 2 - 1 },
      { D_GOTFOCUS | D_DISABLED, 0, 100, 100 + n - 1 },
      { D_GOTFOCUS | D_SELECTED | D_EXIT, 0, 100, 100 + n - 1 },
   };
   for (auto &k : cases) {
      clear_to_color(screen, untouched());
      photon_textout(screen, s, 100, 50, k.flags, k.centre);
      EXPECT_EQ(px(k.first - 1, 50 + th), untouched()) << k.flags;
      // The underline sits on row y + text height and covers exactly the text's width. When
      // centred, that width runs from x - n/2 to x + n/2 - 1.
      EXPECT_TRUE(filled(k.first, 50 + th, k.last, 50 + th, highlight)) << k.flags;
      EXPECT_EQ(px(k.last + 1, 50 + th), untouched()) << k.flags;
      EXPECT_EQ(pixels_of(screen, highlight, 0, 0, screen->w - 1, screen->h - 1).size(),
                size_t(k.last - k.first + 1));
      /* the text itself is still there */
      int ink = (k.flags & D_DISABLED) ? shadow : black;
      // The underline is added without removing the text, whose ink is grey when disabled.
      EXPECT_FALSE(pixels_of(screen, ink, 0, 50, screen->w - 1, 50 + th - 1).empty());
   }
}

TEST_P(PhotonPrimitives, TextModeIsRestored)
{
   // Covers the transparent mode, a colour, and 0. Each textout call must leave _textmode as it
   // found it.
   for (int mode : { -1, makecol(1, 2, 3), 0 }) {
      _textmode = mode;
      photon_textout(screen, "Save", 10, 10, 0, 0);
      photon_textout(screen, "Save", 10, 20, D_DISABLED | D_GOTFOCUS, TRUE);
      EXPECT_EQ(_textmode, mode);
   }
   // Sets transparent mode back for what follows. The pixel scan below, taken after a call made
   // with mode 0, shows that no background colour was drawn.
   _textmode = -1;
   /* transparent: nothing but glyph colours was drawn */
   for (int y = 0; y < 40; y++)
      for (int x = 0; x < 60; x++) {
         int p = px(x, y);
         EXPECT_TRUE(p == untouched() || p == black || p == white || p == shadow ||
                     p == highlight) << x << ", " << y;
      }
}

/* --- photon_scrollbar --- */

/* A bar of 10 across by 40 along at (100, 50), drawn vertical or horizontal;
 * along/across are mapped to screen coordinates for the checks. */
struct ScrollCase {
   // pos and len place the thumb along the bar. grey_after says whether the line after the
   // trailing separator is expected in the edge grey.
   int vertical, pos, len;
   bool grey_after;
};

class PhotonScrollbar : public PhotonScreen {
protected:
   // Selects how at() maps along/across onto screen x and y.
   int vertical = 0;
   /* pixel at `along` pixels down (or across) the bar, `across` in */
   int at(int along, int across)
   {
      // Horizontal bars map along to x; vertical bars map along to y.
      return vertical ? px(100 + across, 50 + along) : px(100 + along, 50 + across);
   }
   ::testing::AssertionResult line(int along, int colour)
   {
      // Checks all 10 pixels across the bar at a single along position.
      for (int a = 0; a < 10; a++)
         if (at(along, a) != colour)
            return ::testing::AssertionFailure() << "along " << along << ", across " << a;
      return ::testing::AssertionSuccess();
   }
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonScrollbar, ALL_DEPTHS);

TEST_P(PhotonScrollbar, EdgesSeparatorsAndThumb)
{
   // In the first case pos+len is 40, one past the 40-pixel length. In the second, pos+len+1 is
   // 40, so that line is expected untouched.
   const ScrollCase cases[] = {
      { TRUE, 20, 20, false },   /* thumb touches the end */
      { TRUE, 19, 20, false },   /* grey line would fall just past the bar */
      { TRUE, 10, 12, true },
      { 0, 20, 20, false },
      { 0, 19, 20, false },
      { 0, 10, 12, true },
   };
   for (const ScrollCase &k : cases) {
      SCOPED_TRACE(::testing::Message() << "vertical " << k.vertical << " pos " << k.pos
                                        << " len " << k.len);
      clear_to_color(screen, untouched());
      vertical = k.vertical;
      if (vertical)
         photon_scrollbar(screen, 100, 50, 10, 40, TRUE, k.pos, k.len);
      else
         photon_scrollbar(screen, 100, 50, 40, 10, 0, k.pos, k.len);

      /* dark edge on the first line along and the first line across */
      EXPECT_TRUE(line(0, scrollbar_gray2));
      // The dark edge runs down the first across line, up to the leading separator at pos-1.
      for (int along = 0; along < k.pos - 1; along++)
         EXPECT_EQ(at(along, 0), scrollbar_gray2) << along;
      /* the track inside is not filled */
      EXPECT_EQ(at(1, 5), untouched());
      /* separators */
      EXPECT_TRUE(line(k.pos - 1, black));
      EXPECT_TRUE(line(k.pos + k.len, black));
      EXPECT_TRUE(line(k.pos + k.len + 1, k.grey_after ? scrollbar_gray2 : untouched()));
      /* thumb: light first line and near side, border grey last line and
       * far side; the two mixed corners end border grey */
      int first = k.pos, last = k.pos + k.len - 1;
      // The thumb's first line is white at across 0 to 8, and its last line is border grey at
      // across 1 to 9.
      for (int a = 0; a < 9; a++) {
         EXPECT_EQ(at(first, a), white) << a;
         EXPECT_EQ(at(last, a + 1), button_border_gray) << a + 1;
      }
      for (int along = first; along <= last; along++) {
         // The near side is white except on the last line, where border grey wins the corner.
         EXPECT_EQ(at(along, 0), along < last ? white : button_border_gray) << along;
         EXPECT_EQ(at(along, 9), button_border_gray) << along;
      }
      /* gradient across the bar: 195 at the side next to the edge, 235 at the far side */
      for (int along = first + 1; along < last; along++) {
         EXPECT_EQ(at(along, 1), grey(195)) << along;
         EXPECT_EQ(at(along, 8), grey(235)) << along;
      }
   }
}

/* --- photon_slider_mark, photon_slider_cursor --- */

TEST_P(PhotonPrimitives, SliderMarkIsTwoByTwo)
{
   photon_slider_mark(screen, 5, 5);
   EXPECT_EQ(px(5, 5), slider_white1);
   EXPECT_EQ(px(6, 5), button_border_gray);
   EXPECT_EQ(px(5, 6), button_border_gray);
   EXPECT_EQ(px(6, 6), slider_gray3);
   // Exactly the 2 by 2 mark is drawn.
   EXPECT_EQ(changed().count, 4);
}

TEST_P(PhotonPrimitives, SliderCursorOutlineBevelGradientShadow)
{
   // A 13 by 12 cursor has a 12 by 11 outline, with the shadow one pixel down and right.
   photon_slider_cursor(screen, 0, 0, 13, 12, 0);
   /* outline (0,0)-(11,10) */
   EXPECT_TRUE(filled(0, 0, 11, 0, container_black));
   EXPECT_TRUE(filled(0, 10, 11, 10, container_black));
   EXPECT_TRUE(filled(0, 0, 0, 10, container_black));
   EXPECT_TRUE(filled(11, 0, 11, 10, container_black));
   /* bevel: light top and left win both shared corners */
   EXPECT_TRUE(filled(1, 1, 10, 1, slider_white2));
   EXPECT_TRUE(filled(1, 1, 1, 9, slider_white2));
   EXPECT_TRUE(filled(2, 9, 10, 9, slider_gray4));
   EXPECT_TRUE(filled(10, 2, 10, 9, slider_gray4));
   /* gradient (2,2)-(9,8), top to bottom */
   const int greys[] = { 237, 231, 224, 217, 211, 204, 197 };
   for (int j = 0; j < 7; j++)
      EXPECT_TRUE(filled(2, 2 + j, 9, 2 + j, grey(greys[j]))) << "row " << 2 + j;
   /* shadow, starting one pixel in */
   EXPECT_TRUE(filled(1, 11, 12, 11, slider_gray5));
   EXPECT_TRUE(filled(12, 1, 12, 11, slider_gray5));
   EXPECT_EQ(px(12, 0), untouched());
   EXPECT_EQ(px(0, 11), untouched());
   // The 2 untouched pixels are the shadow's offset corners, (12,0) and (0,11).
   EXPECT_EQ(changed().count, 13 * 12 - 2);
}

TEST_P(PhotonPrimitives, SliderCursorVerticalGradientRunsAcross)
{
   // With vertical set, the gradient runs across columns, and the shadow still takes the last row
   // (42) and the last column (31).
   photon_slider_cursor(screen, 20, 30, 12, 13, TRUE);
   /* gradient (22,32)-(28,39), left to right */
   const int greys[] = { 237, 231, 224, 217, 211, 204, 197 };
   for (int i = 0; i < 7; i++)
      EXPECT_TRUE(filled(22 + i, 32, 22 + i, 39, grey(greys[i]))) << "column " << 22 + i;
   EXPECT_TRUE(filled(21, 42, 31, 42, slider_gray5));
   EXPECT_TRUE(filled(31, 31, 31, 42, slider_gray5));
}

} // namespace
