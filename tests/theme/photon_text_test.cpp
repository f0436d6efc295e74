/* The photon edit field, list, text list, text box and their scroll frame,
 * pixel by pixel with the library's 8 by 8 font. */
#include "headless.h"
#include "glyphs.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fixture for every photon text test; SetUp stops a test unless the font is 8 pixels high and "W"
// is 8 wide, because every expected column and row below is worked out from those two sizes.
class PhotonText : public PhotonScreen {
protected:
   void SetUp() override
   {
      PhotonScreen::SetUp();
      ASSERT_EQ(text_height(font), 8);
      ASSERT_EQ(text_length(font, "W"), 8);
   }
   // Font height in pixels: the edit box ends at y+fh+7, and list and text box rows step by fh.
   static constexpr int fh = 8;
};

/* ---- edit field ---- */

struct EditCase {
   const char *name;
   const char *text;
   // w is the row width, d2 goes into the row's d2 (the cursor index) and flags into its flags.
   int w, d2, flags;
   // d2 as it must be after drawing: a cursor past the text is pulled back to its length, so 7
   // becomes 2 for "AB".
   int d2_after;
   const char *shown;   /* text expected from x+4 on, "" for none */
   // Stops the text comparison just left of the caret: CursorPastTheEnd compares 19-4 = 15
   // columns, so the caret at column 19 is left out.
   int shown_width;     /* columns of it to compare (the caret may cross the last) */
   // The caret sits one column left of the cursor's character cell, at 4 + 8 * (cursor - first
   // shown index) - 1.
   int caret;           /* caret column from x, -1 for none */
};

// Caret columns traced: EmptyWithFocus gives 4+0-1 = 3; CursorPastTheEnd gives 4+8*2-1 = 19;
// ScrolledCursorAtEnd starts its view at E (index 4), so cursor 10 gives 4+8*6-1 = 51;
// ScrolledCursorInside starts at G (index 6), so cursor 12 gives 51 as well.
const EditCase edit_cases[] = {
   { "EmptyWithFocus", "", 100, 5, D_GOTFOCUS, 0, " ", 8, 3 },
   { "CursorPastTheEnd", "AB", 100, 7, D_GOTFOCUS, 2, "AB", 15, 19 },
   /* the view ends with the space that carries the caret; A to D are hidden */
   { "ScrolledCursorAtEnd", "ABCDEFGHIJ", 66, 10, D_GOTFOCUS, 10, "EFGHIJ", 47, 51 },
   /* scrolled: the view ends with the cursor's character M */
   { "ScrolledCursorInside", "ABCDEFGHIJKLMNOP", 66, 12, D_GOTFOCUS, 12, "GHIJKLM", 47, 51 },
   /* over w-4 but not over w-2: drawn from the start and cut, no caret */
   { "CutNotScrolled", "ABCDEFGHIJ", 61, 10, D_GOTFOCUS, 10, "ABCDEF", 48, -1 },
   /* the cursor's character alone overflows: no character at all */
   { "TooNarrow", "ABC", 10, 1, D_GOTFOCUS, 1, "", 0, -1 },
   { "DisabledWithFocus", "AB", 100, 0, D_DISABLED | D_GOTFOCUS, 0, "AB", 16, 3 },
   { "NoFocus", "AB", 100, 1, 0, 1, "AB", 16, -1 },
};

// One test walks the whole table; SCOPED_TRACE tags each failure with the case's name.
TEST_P(PhotonText, EditFieldCases)
{
   for (const EditCase &t : edit_cases) {
      SCOPED_TRACE(t.name);
      // Repaints the screen for each case so pixels left by the previous case are not counted.
      clear_to_color(screen, untouched());
      char buf[64];
      // A writable 64-byte copy for dp; snprintf stops at 63 characters plus the terminator.
      std::snprintf(buf, sizeof(buf), "%s", t.text);
      const int x = 20, y = 30, w = t.w;
      // In Allegro's DIALOG layout the 60 is d1, the edit field's maximum length, and t.d2 is the
      // cursor position; the row is 40 high on purpose.
      DIALOG d = { d_davuriv_edit_proc, x, y, w, 40, 0, 0, 0, t.flags, 60, t.d2, buf, nullptr, nullptr };

      EXPECT_EQ(d_davuriv_edit_proc(MSG_DRAW, &d, 0), D_O_K);
      // The draw call itself clamps the cursor held in d2.
      EXPECT_EQ(d.d2, t.d2_after);

      /* the box is fh+8 high whatever the row's h (40) */
      EXPECT_EQ(px(x + 5, y + fh + 7), container_gray2);
      // The first row below the box must be untouched, so the box is fh+8 = 16 rows high even
      // though the row is 40.
      EXPECT_EQ(px(x + 5, y + fh + 8), untouched());
      // A gray line on row y+2 and another on column x+2 form the inner top and left edges of the
      // box.
      EXPECT_TRUE(filled(x + 2, y + 2, x + w - 3, y + 2, edit_gray));
      EXPECT_TRUE(filled(x + 2, y + 2, x + 2, y + fh + 5, edit_gray));

      // Disabled text is drawn in the shadow colour and focus does not change that, as
      // DisabledWithFocus shows.
      int fg = (t.flags & D_DISABLED) ? shadow : black;
      // An empty shown string means no character is drawn, so the whole text area must stay white.
      if (*t.shown) {
         EXPECT_TRUE(text_at(t.shown, x + 4, y + 4, fg, t.shown_width));
         /* nothing drawn after what is shown */
         int end = x + 4 + text_length(font, t.shown);
         // Trailing white is checked only when the text ends left of the inner right edge; for
         // CutNotScrolled that is x+4+48 = x+52, which is below x+61-3 = x+58.
         if (end <= x + w - 3) {
            EXPECT_TRUE(filled(end, y + 4, x + w - 3, y + fh + 3, edit_white));
         }
      }
      else {
         EXPECT_TRUE(filled(x + 3, y + 3, x + w - 3, y + fh + 3, edit_white));
      }

      // The caret is one black column from y+3 to y+fh+3, plus a black pixel at y+fh+5.
      if (t.caret >= 0) {
         EXPECT_TRUE(filled(x + t.caret, y + 3, x + t.caret, y + fh + 3, black));
         EXPECT_EQ(px(x + t.caret, y + fh + 5), black);
      }
      else
         EXPECT_TRUE(nowhere(x + 3, y + 3, x + w - 3, y + 3, black));

      // Focus shows as a highlight line on row y+fh+4 from x+4 to x+w-5; without focus no
      // highlight appears anywhere on that row.
      if (t.flags & D_GOTFOCUS)
         EXPECT_TRUE(filled(x + 4, y + fh + 4, x + w - 5, y + fh + 4, highlight));
      else
         EXPECT_TRUE(nowhere(x + 2, y + fh + 4, x + w - 3, y + fh + 4, highlight));
   }
}

/* ---- list ---- */

std::vector<std::string> items;

// List callback in Allegro's convention: a negative index writes the item count to size and
// returns null; any other index reads the shared items vector, so it must be below items.size().
const char *get_item(int index, int *size)
{
   if (index < 0) {
      *size = (int)items.size();
      return nullptr;
   }
   return items[index].c_str();
}

// In Allegro's list layout d1 is the current item, d2 the first visible item, dp the getter and
// dp2 the optional per-item selection array.
DIALOG list_row(int x, int y, int w, int h, int d1, int d2, char *sel)
{
   return { d_davuriv_list_proc, x, y, w, h, 0, 0, 0, 0, d1, d2, (void *)get_item, sel, nullptr };
}

TEST_P(PhotonText, ListWithoutScrollBar)
{
   items = { "Alpha", "Bravo", "Charlie" };
   // The inner height 47-4 = 43 holds five 8-pixel rows with a 3-pixel strip below; three items
   // fit, so no scroll bar is drawn.
   const int x = 20, y = 20, w = 120, h = 47;   /* five rows */
   DIALOG d = list_row(x, y, w, h, 1, 0, nullptr);
   EXPECT_EQ(d_davuriv_list_proc(MSG_DRAW, &d, 0), D_O_K);

   /* item 0 plain, item 1 current; rows reach x+w-3 */
   EXPECT_TRUE(filled(x + 2, 22, x + 9, 29, list_white));
   EXPECT_TRUE(text_at("Alpha", x + 10, 22, black));
   // "Alpha" is 40 pixels wide and ends at x+50; the background then runs to x+w-3, the full inner
   // width.
   EXPECT_TRUE(filled(x + 50, 22, x + w - 3, 29, list_white));
   // d1 is 1, so Bravo is the current row: green background with white text.
   EXPECT_TRUE(filled(x + 2, 30, x + 9, 37, list_green));
   EXPECT_TRUE(text_at("Bravo", x + 10, 30, list_white));
   EXPECT_TRUE(filled(x + 50, 30, x + w - 3, 37, list_green));
   EXPECT_TRUE(text_at("Charlie", x + 10, 38, black));
   /* rows past the end and the strip below the last row */
   EXPECT_TRUE(filled(x + 2, 46, x + w - 3, y + h - 3, list_white));
   /* the frame, and no scroll bar well */
   EXPECT_TRUE(filled(x + 1, y + 1, x + w - 2, y + 1, container_black));
   EXPECT_TRUE(filled(x + w - 2, y + 1, x + w - 2, y + h - 2, container_black));
   EXPECT_EQ(px(x, y), container_gray1);
}

TEST_P(PhotonText, ListWithScrollBarAndSelections)
{
   items.clear();
   for (int i = 0; i < 20; i++)
      items.push_back("Item " + std::to_string(i));
   // Twenty flags, one per item; only item 6 is marked.
   char sel[20] = {};
   sel[6] = 1;
   const int x = 20, y = 20, w = 120, h = 47;
   // d1 = 4 makes item 4 current and d2 = 3 scrolls so that item 3 is at the top; rows show items
   // 3 to 7.
   DIALOG d = list_row(x, y, w, h, 4, 3, sel);
   EXPECT_EQ(d_davuriv_list_proc(MSG_DRAW, &d, 0), D_O_K);

   struct Row { int idx; bool selected; };
   // Item 4 is highlighted as the current one and item 6 through sel, so both use the selected
   // colours.
   const Row rows[] = { { 3, false }, { 4, true }, { 5, false }, { 6, true }, { 7, false } };
   for (int i = 0; i < 5; i++) {
      SCOPED_TRACE(i);
      // Row i starts at y+2 and steps by fh, so the fifth row starts at y+34.
      int ry = y + 2 + i * fh;
      int fg = rows[i].selected ? list_white : black;
      int bg = rows[i].selected ? list_green : list_white;
      EXPECT_TRUE(filled(x + 2, ry, x + 9, ry + fh - 1, bg));
      EXPECT_TRUE(text_at(("Item " + std::to_string(rows[i].idx)).c_str(), x + 10, ry, fg));
      /* rows end at x+w-14, left of the well */
      EXPECT_TRUE(filled(x + 60, ry, x + w - 14, ry + fh - 1, bg));
      EXPECT_EQ(px(x + w - 13, ry), container_black);
   }

   /* thumb: pos (3*43+10)/20 = 6, len (5*43+10)/20 = 11, in a bar at y+2 */
   const int bx = x + w - 12;
   // With pos 6 and len 11 the thumb's white top is at y+2+6 = y+8; a black line lies just above
   // it at y+7 and another just past its end at y+8+11 = y+19.
   EXPECT_TRUE(filled(bx + 1, y + 7, bx + 9, y + 7, black));
   EXPECT_TRUE(filled(bx, y + 8, bx + 8, y + 8, white));
   EXPECT_TRUE(filled(bx + 1, y + 19, bx + 9, y + 19, black));
   // Track gray shows both above the thumb and below it.
   EXPECT_EQ(px(bx + 5, y + 4), scrollbar_gray1);
   EXPECT_EQ(px(bx + 5, y + 30), scrollbar_gray1);
}

TEST_P(PhotonText, LongItemTextsAreCutToTheRow)
{
   struct Case { const char *name; std::string text; int count, w; const char *shown; };
   const Case cases[] = {
      /* room 64-11 = 53: six characters (48) */
      { "NoBar", "ABCDEFGHIJKL", 1, 64, "ABCDEF" },
      /* room 76-23 = 53 */
      { "WithBar", "ABCDEFGHIJKL", 20, 76, "ABCDEF" },
      /* longer than the 1024-byte copy */
      { "LongerThanTheBuffer", std::string(3000, 'W'), 1, 64, "WWWWWW" },
   };
   for (const Case &t : cases) {
      SCOPED_TRACE(t.name);
      clear_to_color(screen, untouched());
      // With 20 copies the list exceeds five rows and gets a bar; with one copy it does not.
      items.assign(t.count, t.text);
      const int x = 20, y = 20;
      // d1 = -1 leaves every row plain, so the text is black on white.
      DIALOG d = list_row(x, y, t.w, 47, -1, 0, nullptr);
      d_davuriv_list_proc(MSG_DRAW, &d, 0);
      EXPECT_TRUE(text_at(t.shown, x + 10, y + 2, black));
      // The row ends at x+w-14 with a bar and at x+w-3 without; the six characters end at x+10+48
      // = x+58, where the white check starts.
      int xr = x + t.w - (t.count > 5 ? 14 : 3);
      EXPECT_TRUE(filled(x + 58, y + 2, xr, y + 2 + fh - 1, list_white));
   }
}

TEST_P(PhotonText, TextListLooksLikeTheListAndSearchesLikeTheStockOne)
{
   items = { "Alpha", "Bravo", "Charlie", "Delta" };
   // The plain list is drawn first and used as the reference picture.
   DIALOG list = list_row(30, 40, 100, 40, 1, 0, nullptr);
   d_davuriv_list_proc(MSG_DRAW, &list, 0);
   BITMAP *drawn = create_bitmap(screen->w, screen->h);
   ASSERT_NE(drawn, nullptr);
   // Snapshot of the list drawing, compared pixel by pixel with the text list's drawing below.
   blit(screen, drawn, 0, 0, 0, 0, screen->w, screen->h);

   clear_to_color(screen, untouched());
   // Same row with only the procedure swapped, so any difference comes from the procedure.
   DIALOG text_list = list;
   text_list.proc = d_davuriv_text_list_proc;
   EXPECT_EQ(d_davuriv_text_list_proc(MSG_DRAW, &text_list, 0), D_O_K);
   int differ = 0;
   for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++)
         differ += getpixel(screen, x, y) != getpixel(drawn, x, y);
   EXPECT_EQ(differ, 0);
   // Shows that the list drew something, because two blank screens would also compare equal.
   EXPECT_NE(getpixel(drawn, 40, 50), untouched());
   destroy_bitmap(drawn);

   /* type-ahead is the stock text list's */
   EXPECT_EQ(d_davuriv_text_list_proc(MSG_UCHAR, &text_list, 'd'), D_USED_CHAR);
   EXPECT_EQ(text_list.d1, 3);
}

/* ---- text box ---- */

TEST_P(PhotonText, TextBoxThatFitsWrapsByFlag)
{
   // mg marks the disabled case, whose text is drawn in gui_mg_color instead of black.
   struct Case { const char *name; int flags; const char *line1, *line2; bool mg; };
   const Case cases[] = {
      { "WordWrap", 0, "ABCDEFGHIJ", "KLMNOPQRST", false },
      { "CharacterWrap", D_SELECTED, "ABCDEFGHIJ KLM", "NOPQRST", false },
      { "Disabled", D_DISABLED, "ABCDEFGHIJ", "KLMNOPQRST", true },
   };
   // 21 characters with a single space: word wrap breaks at the space, and character wrap fills a
   // line with 14 characters (112 pixels).
   char text[] = "ABCDEFGHIJ KLMNOPQRST";
   for (const Case &t : cases) {
      SCOPED_TRACE(t.name);
      clear_to_color(screen, untouched());
      const int x = 20, y = 20, w = 120, h = 60;
      // d2 = 3 starts the box scrolled; because both lines fit, drawing resets it to 0.
      DIALOG d = { d_davuriv_textbox_proc, x, y, w, h, 0, 0, 0, t.flags, 0, 3, text, nullptr, nullptr };
      EXPECT_EQ(d_davuriv_textbox_proc(MSG_DRAW, &d, 0), D_O_K);
      // d1 is set to the number of wrapped lines, 2 in every case.
      EXPECT_EQ(d.d1, 2);
      EXPECT_EQ(d.d2, 0);   /* everything fits: back to the top */
      int fg = t.mg ? gui_mg_color : black;
      EXPECT_TRUE(text_at(t.line1, x + 4, y + 4, fg));
      EXPECT_TRUE(text_at(t.line2, x + 4, y + 12, fg));
      /* full width, no well */
      EXPECT_TRUE(filled(x + 120 - 40, y + 30, x + w - 3, y + 30, white));
      EXPECT_TRUE(filled(x + w - 2, y + 1, x + w - 2, y + h - 2, container_black));
   }
}

TEST_P(PhotonText, TextBoxThatScrolls)
{
   std::string s;
   for (int i = 0; i < 20; i++)
      s += (i ? "\nL" : "L") + std::to_string(i);
   std::vector<char> text(s.begin(), s.end());
   text.push_back(0);
   // At 8 pixels per line, six lines fit the 60-pixel height, fewer than the twenty in the text.
   const int x = 20, y = 20, w = 120, h = 60;   /* six lines */
   // d2 = 2 scrolls two lines down; the test expects it unchanged because the text is longer than
   // the box.
   DIALOG d = { d_davuriv_textbox_proc, x, y, w, h, 0, 0, 0, 0, 0, 2, text.data(), nullptr, nullptr };
   d_davuriv_textbox_proc(MSG_DRAW, &d, 0);

   EXPECT_EQ(d.d1, 20);
   EXPECT_EQ(d.d2, 2);
   // L2 is the first line shown and L7 the sixth, at y+4+5*8.
   EXPECT_TRUE(text_at("L2", x + 4, y + 4, black));
   EXPECT_TRUE(text_at("L7", x + 4, y + 4 + 5 * fh, black));
   /* the text is 11 pixels narrower: white up to x+w-14, then the well */
   EXPECT_TRUE(filled(x + 40, y + 30, x + w - 14, y + 30, white));
   EXPECT_EQ(px(x + w - 13, y + 30), container_black);
   /* thumb: pos (2*56+10)/20 = 6, len (6*56+10)/20 = 17 */
   EXPECT_TRUE(filled(x + w - 12, y + 8, x + w - 4, y + 8, white));
   EXPECT_TRUE(filled(x + w - 11, y + 25, x + w - 3, y + 25, black));
}

/* ---- scrollable frame ---- */

TEST_P(PhotonText, ScrollableFrameThumbFollowsOffsetAndSize)
{
   // listsize items, offset first shown, height rows visible; pos and len are thumb pixels in the
   // 40-pixel track (h-4), rounded as (n*40 + listsize/2) / listsize.
   struct Case { int listsize, offset, height; bool bar; int pos, len; };
   const Case cases[] = {
      { 10, 0, 5, true, 0, 20 },    /* len (5*40+5)/10 = 20 */
      { 10, 5, 5, true, 20, 20 },   /* pos (5*40+5)/10 = 20 */
      { 30, 1, 5, true, 1, 7 },     /* (40+15)/30 = 1, (200+15)/30 = 7 */
      { 5, 0, 5, false, 0, 0 },
      { 0, 0, -1, false, 0, 0 },    /* nothing to divide by */
   };
   const int x = 30, y = 30, w = 80, h = 44;
   for (const Case &t : cases) {
      SCOPED_TRACE(::testing::Message() << t.listsize << " " << t.offset << " " << t.height);
      clear_to_color(screen, untouched());
      // The row carries geometry only; the frame is drawn by calling the function directly.
      DIALOG d = { nullptr, x, y, w, h, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr };
      photon_draw_scrollable_frame(&d, t.listsize, t.offset, t.height);
      // Every case draws the top frame line out to x+w-13.
      EXPECT_TRUE(filled(x + 1, y + 1, x + w - 13, y + 1, container_black));
      // Without a bar nothing at all is drawn inside the frame, including the case with a list
      // size of 0.
      if (!t.bar) {
         EXPECT_TRUE(filled(x + 2, y + 2, x + w - 3, y + h - 3, untouched()));
         continue;
      }
      EXPECT_TRUE(filled(x + w - 13, y + 1, x + w - 13, y + h - 2, container_black));
      // The thumb starts pos pixels below the track's top at y+2.
      int top = y + 2 + t.pos;
      /* the thumb's top right corner is the dark edge's */
      EXPECT_TRUE(filled(x + w - 12, top, x + w - 4, top, white));
      // The thumb's last row is a gray line, and a black line lies just below it.
      EXPECT_TRUE(filled(x + w - 11, top + t.len - 1, x + w - 3, top + t.len - 1, button_border_gray));
      EXPECT_TRUE(filled(x + w - 12, top + t.len, x + w - 3, top + t.len, black));
   }
}

TEST_P(PhotonText, TextModeIsRestored)
{
   items = { "One", "Two" };
   char edit[] = "text";
   char box[] = "some text";
   DIALOG rows[] = {
      { d_davuriv_edit_proc, 10, 10, 100, 16, 0, 0, 0, D_GOTFOCUS, 10, 0, edit, nullptr, nullptr },
      list_row(10, 40, 100, 40, 0, 0, nullptr),
      { d_davuriv_textbox_proc, 10, 90, 100, 40, 0, 0, 0, 0, 0, 0, box, nullptr, nullptr },
   };
   // Each row is drawn under two text modes, -1 and a grey colour; each draw must leave _textmode
   // as it found it.
   for (int mode : { -1, grey(77) })
      for (DIALOG &d : rows) {
         _textmode = mode;
         d.proc(MSG_DRAW, &d, 0);
         EXPECT_EQ(_textmode, mode);
      }
}

// Runs every PhotonText test once for each colour depth in ALL_DEPTHS.
INSTANTIATE_TEST_SUITE_P(Depths, PhotonText, ALL_DEPTHS);

} // namespace
