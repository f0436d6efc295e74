/* Photon menus, through the two menu hooks called the way the library's
 * menu code calls them, and through the menu procedure. */
#include "headless.h"
#include "glyphs.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <string>

namespace {

class PhotonMenu : public PhotonScreen {
protected:
   void SetUp() override
   {
      PhotonScreen::SetUp();
      ASSERT_EQ(text_height(font), 8);
   }

   /* A pop-up of `count` items at (bx, by), laid out as the library does:
    * items at x+1, y+1+c*12, w-3 wide, 12 high. */
   static constexpr int bx = 20, by = 20, bw = 120, ih = 12;
   static int item_y(int c) { return by + 1 + c * ih; }
   static void announce(int count) { photon_draw_menu(bx, by, bw, count * ih + 3); }
   static void item(MENU &m, int c, bool sel, int bar = 0)
   {
      photon_draw_menu_item(&m, bx + 1, item_y(c), bw - 3, ih, bar, sel ? TRUE : 0);
   }
   static constexpr int ix = bx + 1, iw = bw - 3;
};

MENU entry(const char *text, int flags = 0, MENU *child = nullptr)
{
   return { (char *)text, nullptr, child, flags, nullptr };
}

MENU sub_menu[] = { entry("Sub"), { nullptr, nullptr, nullptr, 0, nullptr } };

TEST_P(PhotonMenu, PopUpBoxAndItemBands)
{
   MENU items[] = { entry("Open"), entry("Save"), entry("Gone", D_DISABLED), entry("Quit") };
   const int bh = 4 * ih + 3;
   announce(4);
   item(items[0], 0, false);
   item(items[1], 1, true);
   item(items[2], 2, true);   /* disabled under the selection */
   item(items[3], 3, false);

   /* the box: black outline, white top and left, check_gray1 bottom and right */
   EXPECT_TRUE(filled(bx, by, bx + bw - 1, by, container_black));
   EXPECT_TRUE(filled(bx, by, bx, by + bh - 1, container_black));
   EXPECT_TRUE(filled(bx, by + bh - 1, bx + bw - 1, by + bh - 1, container_black));
   EXPECT_TRUE(filled(bx + bw - 1, by, bx + bw - 1, by + bh - 1, container_black));
   EXPECT_TRUE(filled(bx + 1, by + 1, bx + bw - 3, by + 1, white));
   EXPECT_TRUE(filled(bx + 1, by + 1, bx + 1, by + bh - 3, white));
   EXPECT_TRUE(filled(bx + 1, by + bh - 2, bx + bw - 2, by + bh - 2, check_gray1));
   EXPECT_TRUE(filled(bx + bw - 2, by + 1, bx + bw - 2, by + bh - 2, check_gray1));
   /* menu_gray_to margins around the bands */
   EXPECT_TRUE(filled(bx + 2, by + 2, ix + 2, by + bh - 3, menu_gray_to));
   EXPECT_TRUE(filled(ix + iw - 4, by + 2, bx + bw - 3, by + bh - 3, menu_gray_to));
   EXPECT_TRUE(filled(bx + 2, item_y(0) + ih - 3, bx + bw - 3, item_y(1), menu_gray_to));

   /* bands from x+3 to x+w-5, y+1 to y+h-4, right of the texts */
   const int band_colour[] = { menu_gray_from, highlight, menu_gray_to, menu_gray_from };
   for (int c = 0; c < 4; c++) {
      SCOPED_TRACE(c);
      int y = item_y(c);
      EXPECT_TRUE(filled(ix + 40, y + 1, ix + iw - 5, y + ih - 4, band_colour[c]));
      EXPECT_TRUE(filled(ix + 3, y + 1, ix + 3, y + ih - 4, band_colour[c]));
   }
   EXPECT_TRUE(text_at("Open", ix + 4, item_y(0) + 1, black));
   EXPECT_TRUE(text_at("Save", ix + 4, item_y(1) + 1, black));
   EXPECT_TRUE(text_at("Gone", ix + 4, item_y(2) + 1, shadow));
}

TEST_P(PhotonMenu, BoxIsDrawnOncePerAnnouncedMenu)
{
   MENU items[] = { entry("Open"), entry("Save") };
   announce(2);
   item(items[0], 0, false);
   item(items[1], 1, false);

   /* the selection moves: two single items, no announcement */
   clear_to_color(screen, untouched());
   item(items[0], 0, true);
   item(items[1], 1, false);
   EXPECT_EQ(px(bx, by), untouched());
   EXPECT_EQ(px(bx + 1, by + 5), untouched());
   EXPECT_EQ(px(ix + 40, item_y(0) + 1), highlight);
   EXPECT_EQ(px(ix + 40, item_y(1) + 1), menu_gray_from);
   EXPECT_EQ(menu_done, TRUE);

   /* a new announcement brings the box back with its first item */
   announce(2);
   EXPECT_EQ(menu_done, 0);
   EXPECT_EQ(px(bx, by), untouched());
   item(items[0], 0, false);
   EXPECT_EQ(px(bx, by), container_black);
   EXPECT_EQ(px(bx + 1, by + 5), white);
}

TEST_P(PhotonMenu, SeparatorWithAndWithoutCheckMark)
{
   for (int flags : { 0, D_SELECTED }) {
      SCOPED_TRACE(flags);
      clear_to_color(screen, untouched());
      MENU items[] = { entry("Open"), entry("", flags) };
      announce(2);
      item(items[0], 0, false);
      item(items[1], 1, true);
      int x = ix, y = item_y(1), w = iw;
      /* full width, left of where a check mark may cross them */
      EXPECT_TRUE(filled(x, y + 3, x + w - 11, y + 3, check_gray1));
      EXPECT_TRUE(filled(x, y + 4, x + w - 11, y + 4, container_black));
      EXPECT_TRUE(filled(x, y + 5, x + w - 11, y + 5, white));
      if (!flags) {
         EXPECT_TRUE(filled(x + w - 10, y + 3, x + w - 1, y + 3, check_gray1));
         EXPECT_TRUE(filled(x + w - 10, y + 4, x + w - 1, y + 4, container_black));
         EXPECT_TRUE(filled(x + w - 10, y + 5, x + w - 1, y + 5, white));
      }
      /* no band, even when selected */
      EXPECT_TRUE(filled(x + 3, y + 1, x + w - 12, y + 2, menu_gray_to));
      EXPECT_TRUE(filled(x + 3, y + 6, x + w - 12, y + ih - 4, menu_gray_to));
      int mark = flags ? checked_gray : menu_gray_to;
      EXPECT_EQ(px(x + w - 8, y + 8), mark);
      EXPECT_EQ(px(x + w - 5, y + 1), mark);
   }
}

TEST_P(PhotonMenu, CheckMarkAndSubMenuArrow)
{
   struct Case { const char *name; int flags; bool child, bar, no_arrow_bitmap, arrow, check; };
   const Case cases[] = {
      { "Checked", D_SELECTED, false, false, false, false, true },
      { "SubMenu", 0, true, false, false, true, false },
      { "CheckedSubMenu", D_SELECTED, true, false, false, true, true },
      { "BarItemHasNoArrow", 0, true, true, false, false, false },
      { "CheckedBarItem", D_SELECTED, false, true, false, false, true },
      { "NoArrowBitmap", 0, true, false, true, false, false },
   };
   for (const Case &t : cases) {
      SCOPED_TRACE(t.name);
      clear_to_color(screen, untouched());
      MENU m = entry("Item", t.flags, t.child ? sub_menu : nullptr);
      BITMAP *arrow = menu_arrow_bmp;
      if (t.no_arrow_bitmap)
         menu_arrow_bmp = nullptr;
      announce(1);
      item(m, 0, false, t.bar ? TRUE : 0);
      menu_arrow_bmp = arrow;

      int x = ix, y = item_y(0), w = iw;
      /* the arrow's map at (x+w-12, y+(12-8-1)/2): (2,0), (0,3), (1,5) dark;
       * (0,0) transparent */
      int dark = grey(51);
      EXPECT_EQ(px(x + w - 10, y + 1) == dark, t.arrow);
      EXPECT_EQ(px(x + w - 12, y + 4) == dark, t.arrow);
      EXPECT_EQ(px(x + w - 11, y + 6) == dark, t.arrow);
      if (t.arrow) {
         EXPECT_EQ(px(x + w - 12, y + 1), menu_gray_from);
      }
      /* the check mark: (x+w-10, y+4) to (x+w-8, y+8) to (x+w-5, y+1) */
      for (auto [cx, cy] : { std::pair{ w - 10, 4 }, { w - 8, 8 }, { w - 5, 1 } })
         EXPECT_EQ(px(x + cx, y + cy) == checked_gray, t.check) << cx << "," << cy;
   }
}

TEST_P(PhotonMenu, TextSplitAtTheTab)
{
   for (int bar : { 0, TRUE }) {
      SCOPED_TRACE(bar);
      clear_to_color(screen, untouched());
      MENU m = entry("Ab\tCd");
      announce(1);
      item(m, 0, false, bar);
      EXPECT_TRUE(text_at("Ab", ix + (bar ? 9 : 4), item_y(0) + 1, black));
      /* right-aligned, ending 15 pixels before the item's right edge */
      EXPECT_TRUE(text_at("Cd", ix + iw - 16 - 15, item_y(0) + 1, black));
      EXPECT_TRUE(nowhere(ix + 30, item_y(0), ix + iw - 32, item_y(0) + ih - 1, black));
   }
}

/* The left part goes through a 256-byte buffer: a longer one is cut at the
 * last whole character that fits with its terminator; the right part still
 * shows. */
TEST_P(PhotonMenu, OverlongLeftPartIsCutAtAWholeCharacter)
{
   struct Case { const char *name; const char *unit; int repeat, kept; };
   const Case cases[] = {
      { "Ascii", "A", 300, 255 },
      { "TwoByteUtf8", "\xc3\xa9", 200, 127 },
   };
   ASSERT_EQ(get_uformat(), U_UTF8);
   for (const Case &t : cases) {
      SCOPED_TRACE(t.name);
      clear_to_color(screen, untouched());
      std::string text;
      for (int i = 0; i < t.repeat; i++)
         text += t.unit;
      text += "\tX";
      MENU m = entry(text.c_str());
      /* place the last kept character's cell at column 192 */
      int x = 192 - 4 - 8 * (t.kept - 1), y = 100;
      int w = 300 + 23 - x;   /* "X" lands at column 300 */
      photon_draw_menu(x - 1, y - 1, w + 3, ih + 3);
      photon_draw_menu_item(&m, x, y, w, ih, 0, 0);
      EXPECT_TRUE(text_at(t.unit, 192, y + 1, black));
      EXPECT_TRUE(nowhere(200, y, 290, y + ih - 1, black));
      EXPECT_TRUE(text_at("X", 300, y + 1, black));
   }
}

TEST_P(PhotonMenu, BarItemsSelectedAndNot)
{
   MENU bar[] = { entry("File"), entry("Edit") };
   /* the library: items at x+1, 16 + text width wide */
   const int y = by + 1, w = 48, x0 = bx + 1, x1 = x0 + w;
   photon_draw_menu(bx, by, 200, ih + 3);
   photon_draw_menu_item(&bar[0], x0, y, w, ih, TRUE, 0);
   photon_draw_menu_item(&bar[1], x1, y, w, ih, TRUE, TRUE);

   /* the box's inside is a menu_gray_range gradient, top to bottom */
   EXPECT_EQ(px(bx + 150, by + 2), grey(197));
   EXPECT_EQ(px(bx + 150, by + ih), grey(217));
   EXPECT_EQ(px(bx + 150, by + ih + 1), check_gray1);

   /* not selected: white above, check_gray1 below, its own gradient */
   EXPECT_TRUE(filled(x0 + 6, y, x0 + w - 4, y, white));
   EXPECT_TRUE(filled(x0 + 6, y + ih - 1, x0 + w - 4, y + ih - 1, check_gray1));
   EXPECT_EQ(px(x0 + w - 4, y + 1), grey(197));
   EXPECT_EQ(px(x0 + w - 4, y + ih - 2), grey(217));
   EXPECT_TRUE(text_at("File", x0 + 9, y + 1, black));

   /* selected: a frame reaching one row below the item around a
    * scrollbar_gray_range gradient */
   EXPECT_TRUE(filled(x1 + 6, y, x1 + w - 6, y, container_black));
   EXPECT_TRUE(filled(x1 + 6, y + ih, x1 + w - 4, y + ih, container_black));
   EXPECT_TRUE(filled(x1 + w - 4, y, x1 + w - 4, y + ih, container_black));
   EXPECT_EQ(px(x1 + w - 5, y), check_gray1);
   EXPECT_TRUE(filled(x1 + 7, y + 1, x1 + 8, y + 1, white));   /* the text starts at x+9 */
   EXPECT_TRUE(filled(x1 + 7, y + 1, x1 + 7, y + ih - 2, white));
   EXPECT_TRUE(filled(x1 + 7, y + ih - 1, x1 + w - 5, y + ih - 1, check_gray1));
   EXPECT_EQ(px(x1 + w - 6, y + 2), grey(195));
   EXPECT_EQ(px(x1 + w - 6, y + ih - 2), grey(235));
   EXPECT_TRUE(text_at("Edit", x1 + 9, y + 1, black));
}

TEST_P(PhotonMenu, MenuProcDrawsTheBarThroughTheHooks)
{
   MENU bar[] = { entry("File"), entry("Edit"), { nullptr, nullptr, nullptr, 0, nullptr } };
   DIALOG d = { d_davuriv_menu_proc, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, bar, nullptr, nullptr };
   d_davuriv_menu_proc(MSG_START, &d, 0);
   ASSERT_GT(d.w, 96);
   EXPECT_EQ(d_davuriv_menu_proc(MSG_DRAW, &d, 0), D_O_K);

   EXPECT_TRUE(filled(4, 4, 4 + d.w - 1, 4, container_black));
   EXPECT_EQ(px(5, 5 + 3), white);
   EXPECT_EQ(px(4 + d.w - 3, 6), grey(197));
   EXPECT_TRUE(text_at("File", 5 + 9, 6, black));
   EXPECT_TRUE(text_at("Edit", 5 + 48 + 9, 6, black));
}

TEST_P(PhotonMenu, TextModeIsRestored)
{
   MENU m = entry("Open\tCtrl+O", D_DISABLED);
   for (int mode : { -1, grey(77) }) {
      _textmode = mode;
      announce(1);
      item(m, 0, true);
      EXPECT_EQ(_textmode, mode);
   }
}

INSTANTIATE_TEST_SUITE_P(Depths, PhotonMenu, ALL_DEPTHS);

} // namespace
