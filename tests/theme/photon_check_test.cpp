/*
 * Checks the photon check box, radio button and icon procedures pixel by pixel at each colour
 * depth. Drawing tests clear the screen, send MSG_DRAW and compare regions with filled() and px(),
 * and label pixels with what the library's own textout_ex draws at the expected place. Snapshot
 * and same_as compare the screen with an earlier copy, and shows() compares a 14 by 14 radio
 * bitmap with the screen. Behaviour tests run a dialog through DialogRun with Finger clicks or
 * simulated key presses, then check the flags and which widgets were redrawn.
 */
#include "finger.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <set>
#include <utility>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

/* Where the library's own text output puts s, top-left at (x, y). */
PixelSet reference_text(const char *s, int x, int y)
{
   // The reference bitmap is the size of the screen, so its pixel set uses screen coordinates and
   // compares directly with pixels_of(screen, ...); -1 leaves the text background transparent.
   BITMAP *ref = create_bitmap(screen->w, screen->h);
   clear_to_color(ref, untouched());
   textout_ex(ref, font, s, x, y, makecol(0, 0, 0), -1);
   PixelSet p = pixels_of(ref, makecol(0, 0, 0));
   destroy_bitmap(ref);
   return p;
}

/* A copy of the screen, to compare drawings. */
struct Snapshot {
   BITMAP *bmp;
   // The copy is taken when the Snapshot is made, so later drawing on the screen leaves it
   // unchanged.
   Snapshot() : bmp(create_bitmap(screen->w, screen->h)) { blit(screen, bmp, 0, 0, 0, 0, bmp->w, bmp->h); }
   ~Snapshot() { destroy_bitmap(bmp); }
   int at(int x, int y) const { return getpixel(bmp, x, y); }
};

::testing::AssertionResult same_as(const Snapshot &s, int x1, int y1, int x2, int y2)
{
   // Both corners are inclusive; only the first differing pixel is reported.
   for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++)
         if (getpixel(screen, x, y) != s.at(x, y))
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") differs";
   return ::testing::AssertionSuccess();
}

/* The 14 by 14 bitmap copied whole at (x, y). */
::testing::AssertionResult shows(BITMAP *bmp, int x, int y)
{
   // The size is fixed at 14 by 14 to match the radio bitmaps, whose last pixel is (13, 13).
   for (int j = 0; j < 14; j++)
      for (int i = 0; i < 14; i++)
         if (getpixel(screen, x + i, y + j) != getpixel(bmp, i, j))
            return ::testing::AssertionFailure() << "bitmap pixel (" << i << ", " << j << ")";
   return ::testing::AssertionSuccess();
}

class PhotonCheck : public PhotonScreen {};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonCheck, ALL_DEPTHS);

/* --- check box look --- */

TEST_P(PhotonCheck, CheckBoxBothStates)
{
   for (int flags : { 0, D_SELECTED }) {
      SCOPED_TRACE(flags);
      clear_to_color(screen, untouched());
      DIALOG d = { d_zelk_check_proc, 145, 75, 20, 20, 0, 0, 0, flags, 0, 0, nullptr, nullptr, nullptr };
      EXPECT_EQ(d_zelk_check_proc(MSG_DRAW, &d, 0), D_O_K);

      // Every one of the 400 pixels changes, so the procedure paints its whole rectangle, margins
      // included.
      EXPECT_EQ(changed().count, 20 * 20);
      // A 3-pixel margin of background on the top, right and bottom around the 14 by 14 frame at
      // (148, 78): 145 + 3 = 148 and 148 + 13 = 161, leaving 162..164.
      EXPECT_TRUE(filled(145, 75, 164, 77, normal));
      EXPECT_TRUE(filled(162, 75, 164, 94, normal));
      EXPECT_TRUE(filled(145, 92, 164, 94, normal));
      /* the frame (148,78)-(161,91); its two open corners show the background */
      EXPECT_TRUE(filled(148, 78, 160, 78, container_gray1));
      EXPECT_TRUE(filled(149, 79, 160, 79, container_black));
      EXPECT_TRUE(filled(149, 91, 161, 91, container_gray2));
      EXPECT_EQ(px(161, 78), normal);
      EXPECT_EQ(px(148, 91), normal);
      /* white inside (150,80)-(159,89), around the 8 by 8 mark */
      EXPECT_TRUE(filled(150, 80, 159, 80, white));
      EXPECT_TRUE(filled(150, 89, 159, 89, white));
      EXPECT_TRUE(filled(150, 80, 150, 89, white));
      EXPECT_TRUE(filled(159, 80, 159, 89, white));

      if (flags & D_SELECTED) {
         // Two 8-pixel diagonals, (151, 81) to (158, 88) and (151, 88) to (158, 81); pixels_of
         // must equal the set exactly, so no other check_black pixel may exist on the screen.
         PixelSet cross;
         for (int i = 0; i < 8; i++) {
            cross.insert({ 151 + i, 81 + i });
            cross.insert({ 151 + i, 88 - i });
         }
         EXPECT_EQ(pixels_of(screen, check_black), cross);
         /* a grey fringe on both sides of each diagonal, under the black */
         for (int i = 0; i < 7; i++)
            for (auto p : { std::pair{ 151 + i, 82 + i }, std::pair{ 152 + i, 81 + i },
                            std::pair{ 151 + i, 87 - i }, std::pair{ 152 + i, 88 - i } })
               if (!cross.count(p)) {
                  EXPECT_EQ(px(p.first, p.second), check_gray1) << p.first << ", " << p.second;
               }
         // check_gray2 belongs to the unselected square outline, so none of it may remain under
         // the cross.
         for (int y = 81; y <= 88; y++)
            for (int x = 151; x <= 158; x++)
               EXPECT_NE(px(x, y), check_gray2) << x << ", " << y;
      }
      else {
         // Unselected: an 8 by 8 outline in check_gray2 with a white 6 by 6 inside.
         EXPECT_TRUE(filled(151, 81, 158, 81, check_gray2));
         EXPECT_TRUE(filled(151, 88, 158, 88, check_gray2));
         EXPECT_TRUE(filled(151, 81, 151, 88, check_gray2));
         EXPECT_TRUE(filled(158, 81, 158, 88, check_gray2));
         EXPECT_TRUE(filled(152, 82, 157, 87, white));
      }
      /* no label */
      EXPECT_TRUE(pixels_of(screen, black).empty());
   }
}

// With h 21 the box must land on the same pixels as with h 20, so the odd extra row rounds the
// same way, and the added row 95 is background only.
TEST_P(PhotonCheck, CheckBoxOddHeightCentresLikeEven)
{
   DIALOG d = { d_zelk_check_proc, 145, 75, 20, 20, 0, 0, 0, D_SELECTED, 0, 0, nullptr, nullptr, nullptr };
   d_zelk_check_proc(MSG_DRAW, &d, 0);
   Snapshot even;
   clear_to_color(screen, untouched());
   d.h = 21;
   d_zelk_check_proc(MSG_DRAW, &d, 0);
   EXPECT_TRUE(same_as(even, 145, 75, 164, 94));
   EXPECT_TRUE(filled(145, 95, 164, 95, normal));
}

TEST_P(PhotonCheck, CheckBoxLabelRightOfBoxVerticallyCentred)
{
   const int th = text_height(font), n = text_length(font, "Music");
   DIALOG d = { d_zelk_check_proc, 145, 75, 100, 20, 0, 0, 0, D_GOTFOCUS, 0, 0, (void *)"Music",
                nullptr, nullptr };
   d_zelk_check_proc(MSG_DRAW, &d, 0);
   // The label starts at d.x + 20, right after the box area, with its top at the vertical centre
   // (75 + 10 = 85) minus half the text height.
   EXPECT_EQ(pixels_of(screen, black), reference_text("Music", 165, 85 - th / 2));
   // With D_GOTFOCUS the label is underlined in the row just below the text, exactly as wide as
   // the text.
   EXPECT_TRUE(filled(165, 85 - th / 2 + th, 165 + n - 1, 85 - th / 2 + th, highlight));
   EXPECT_EQ(px(164, 85 - th / 2 + th), normal);
}

/* --- radio button look --- */

TEST_P(PhotonCheck, RadioBitmapsKnownPixels)
{
   // The radio bitmaps are made by the theme; asserting here keeps the getpixel calls below away
   // from a null bitmap.
   ASSERT_NE(radio_bmp, nullptr);
   ASSERT_NE(radio_sel_bmp, nullptr);
   EXPECT_EQ(getpixel(radio_bmp, 0, 0), normal);
   EXPECT_EQ(getpixel(radio_sel_bmp, 13, 13), normal);
   EXPECT_EQ(getpixel(radio_bmp, 6, 1), grey(67));
   EXPECT_EQ(getpixel(radio_bmp, 6, 6), grey(214));
   EXPECT_EQ(getpixel(radio_sel_bmp, 6, 6), grey(72));
}

TEST_P(PhotonCheck, RadioCopiesBitmapAndLabel)
{
   const int th = text_height(font);
   struct {
      int flags, d2;
      BITMAP *bmp;
   } cases[] = {
      { 0, 0, radio_bmp },
      { D_SELECTED, 0, radio_sel_bmp },
      { D_SELECTED, 1, radio_sel_bmp },   /* the stock square style doesn't apply */
   };
   // In every case d1 is 2, the group; in the last case d2 is 1, the stock square style, and the
   // round bitmap must still be shown.
   for (auto &k : cases) {
      SCOPED_TRACE(::testing::Message() << k.flags << " d2 " << k.d2);
      clear_to_color(screen, untouched());
      DIALOG d = { d_zelk_radio_proc, 235, 80, 100, 20, 0, 0, 0, k.flags, 2, k.d2,
                   (void *)"Joystick 0", nullptr, nullptr };
      EXPECT_EQ(d_zelk_radio_proc(MSG_DRAW, &d, 0), D_O_K);
      // The bitmap sits 3 pixels in from the left and 3 down, centred in the 20-pixel height ((20
      // - 14) / 2 = 3); the label starts at 238 + 14 + 3 = 255.
      EXPECT_TRUE(shows(k.bmp, 238, 83));
      EXPECT_EQ(pixels_of(screen, black), reference_text("Joystick 0", 255, 90 - th / 2));
      EXPECT_TRUE(filled(235, 80, 334, 82, normal));
      EXPECT_TRUE(filled(235, 97, 334, 99, normal));
      EXPECT_TRUE(filled(235, 80, 237, 99, normal));
      EXPECT_EQ(changed().count, 100 * 20);
   }
}

/* A bitmap the theme could not create is left out; the rest is drawn. */
TEST_P(PhotonCheck, RadioWithoutBitmapDrawsBackgroundAndLabel)
{
   const int th = text_height(font);
   // The bitmap is put back right after the call, so later tests see it again.
   BITMAP *made = radio_bmp;
   radio_bmp = nullptr;
   DIALOG d = { d_zelk_radio_proc, 235, 80, 100, 20, 0, 0, 0, 0, 2, 0, (void *)"Joystick 0",
                nullptr, nullptr };
   EXPECT_EQ(d_zelk_radio_proc(MSG_DRAW, &d, 0), D_O_K);
   radio_bmp = made;
   // The 18 columns from 235 to 252 are the left margin, the bitmap's place and one more column,
   // all background.
   EXPECT_TRUE(filled(235, 80, 252, 99, normal));
   EXPECT_EQ(pixels_of(screen, black), reference_text("Joystick 0", 255, 90 - th / 2));
}

/* --- icon button look --- */

class PhotonIcon : public PhotonScreen {
protected:
   BITMAP *picture = nullptr;
   int left = 0, right = 0;
   void SetUp() override
   {
      PhotonScreen::SetUp();
      /* 10 by 10: left half one colour, right half another, and a
       * transparent square in the lower right */
      left = makecol(200, 30, 30);
      right = makecol(30, 30, 200);
      picture = create_bitmap(10, 10);
      rectfill(picture, 0, 0, 4, 9, left);
      rectfill(picture, 5, 0, 9, 9, right);
      rectfill(picture, 7, 7, 9, 9, bitmap_mask_color(picture));
   }
   void TearDown() override
   {
      destroy_bitmap(picture);
      PhotonScreen::TearDown();
   }
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonIcon, ALL_DEPTHS);

TEST_P(PhotonIcon, PictureScaledIntoFrameMasked)
{
   // A 40 by 30 icon leaves 36 by 26 inside a 2-pixel frame.
   DIALOG d = { d_zelk_icon_proc, 0, 0, 40, 30, 0, 0, 0, 0, 0, 0, picture, nullptr, nullptr };
   EXPECT_EQ(d_zelk_icon_proc(MSG_DRAW, &d, 0), D_O_K);
   EXPECT_EQ(px(0, 0), container_gray1);
   EXPECT_TRUE(filled(1, 1, 38, 1, container_black));
   EXPECT_EQ(px(39, 0), untouched());
   /* 36 by 26 at (2, 2): the left half of the picture on the left, the
    * right half on the right (the seam is the scaler's business) */
   EXPECT_TRUE(filled(2, 2, 17, 27, left));
   EXPECT_TRUE(filled(23, 2, 37, 19, right));
   /* the transparent corner lets the former screen show */
   EXPECT_TRUE(filled(31, 24, 37, 27, untouched()));
   EXPECT_EQ(px(38, 15), container_black);

   /* without a picture: the frame alone */
   clear_to_color(screen, untouched());
   d.dp = nullptr;
   EXPECT_EQ(d_zelk_icon_proc(MSG_DRAW, &d, 0), D_O_K);
   // Without a picture nothing is painted inside the frame, not even a background.
   EXPECT_TRUE(filled(2, 2, 37, 27, untouched()));
   EXPECT_EQ(px(1, 1), container_black);
}

/* Its look is the same in every state; its behaviour is the button's. */
TEST_P(PhotonIcon, ActivationTogglesOrClosesWithoutChangingTheLook)
{
   for (int exit : { 0, D_EXIT }) {
      SCOPED_TRACE(exit);
      DIALOG dialog[] = {
         { d_zelk_icon_proc, 0, 0, 40, 30, 0, 0, 'i', exit, 0, 0, picture, nullptr, nullptr },
         {},
      };
      DialogRun run(dialog);
      run.pass();
      Snapshot before;
      simulate_keypress(KEY_I << 8 | 'i');
      // pass() returning false means the dialog closed; with D_EXIT, close() names row 0 as the
      // one that closed it.
      EXPECT_EQ(run.pass(), !exit);
      if (exit) {
         EXPECT_EQ(run.close(), 0);
      }
      else {
         EXPECT_TRUE(dialog[0].flags & D_SELECTED);
         // Focus and disabled are added before redrawing, so the look must stay the same in those
         // states as well.
         dialog[0].flags |= D_GOTFOCUS | D_DISABLED;
         object_message(&dialog[0], MSG_DRAW, 0);
      }
      // The compared area reaches a few pixels past the 40 by 30 rectangle to catch drawing
      // outside it.
      EXPECT_TRUE(same_as(before, 0, 0, 45, 35));
   }
}

/* --- behaviour through the dialog engine --- */

class PhotonCheckDialog : public WithFinger<PhotonScreen> {
protected:
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonCheckDialog, ALL_DEPTHS);

TEST_P(PhotonCheckDialog, CheckBoxTogglesOnClickAndSpace)
{
   for (bool by_mouse : { true, false })
      for (int start : { 0, D_SELECTED }) {
         SCOPED_TRACE(::testing::Message() << (by_mouse ? "click " : "space ") << start);
         DIALOG dialog[] = {
            { d_zelk_check_proc, 145, 75, 100, 20, 0, 0, 0, start, 0, 0, (void *)"Music",
              nullptr, nullptr },
            Finger::row(),
            {},
         };
         DialogRun run(dialog, 0);
         run.pass();
         clear_to_color(screen, untouched());
         if (by_mouse) {
            // (150, 85) lies inside the box's frame.
            Finger::click(run, 150, 85);
         }
         else {
            simulate_keypress(KEY_SPACE << 8 | ' ');
            run.pass();
         }
         bool now = dialog[0].flags & D_SELECTED;
         EXPECT_NE(now, bool(start));
         /* redrawn in the new state */
         EXPECT_EQ(px(151, 81), now ? check_black : check_gray2);
         EXPECT_EQ(px(154, 81), now ? white : check_gray2);
         EXPECT_TRUE(run.passes(2));
      }
}

TEST_P(PhotonCheckDialog, RadioChoiceReleasesOnlyItsGroup)
{
   for (bool by_mouse : { true, false }) {
      SCOPED_TRACE(by_mouse ? "click" : "space");
      DIALOG dialog[] = {
         { d_zelk_radio_proc, 235, 20, 100, 20, 0, 0, 0, D_SELECTED, 1, 0, (void *)"Keyboard", nullptr, nullptr },
         { d_zelk_radio_proc, 235, 40, 100, 20, 0, 0, 0, 0, 1, 0, (void *)"Joystick", nullptr, nullptr },
         { d_zelk_radio_proc, 235, 80, 100, 20, 0, 0, 0, D_SELECTED, 2, 0, (void *)"Joystick 0", nullptr, nullptr },
         { d_zelk_radio_proc, 235, 100, 100, 20, 0, 0, 0, 0, 2, 0, (void *)"Joystick 1", nullptr, nullptr },
         Finger::row(),
         {},
      };
      // With 3 as the second argument, a space press is expected to choose dialog[3].
      DialogRun run(dialog, 3);
      run.pass();
      clear_to_color(screen, untouched());
      if (by_mouse) {
         // (240, 110) lies inside dialog[3], whose rows run from 100 to 119.
         Finger::click(run, 240, 110);
      }
      else {
         simulate_keypress(KEY_SPACE << 8 | ' ');
         run.pass();
      }
      EXPECT_FALSE(dialog[2].flags & D_SELECTED);
      EXPECT_TRUE(dialog[3].flags & D_SELECTED);
      EXPECT_TRUE(shows(radio_bmp, 238, 83));        /* former choice, redrawn */
      EXPECT_TRUE(shows(radio_sel_bmp, 238, 103));   /* new choice */
      /* the other group is neither changed nor redrawn */
      EXPECT_TRUE(dialog[0].flags & D_SELECTED);
      EXPECT_FALSE(dialog[1].flags & D_SELECTED);
      // Rows 20..59 hold both group 1 buttons; still untouched since the clear means neither was
      // redrawn.
      EXPECT_TRUE(filled(235, 20, 334, 59, untouched()));
      EXPECT_TRUE(run.passes(2));
   }
}

} // namespace
