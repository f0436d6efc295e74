/*
 * Tests the settings window's pages on a headless screen at 16- and 32-bit depth by calling the
 * page and slider callbacks directly and comparing screen pixels with reference bitmaps drawn by
 * the same Allegro text calls. Each test starts from the pristine dialog rows and a freshly
 * initialised theme, so changes one test makes to the_dialog or key_defs never reach the next. The
 * value-text tests keep a snapshot of the drawn page and paint the expected result onto a second
 * copy, then compare it with the screen after each slider move. The key-chooser tests feed
 * keypresses into Allegro's buffer, either before the chooser opens or through a gui_mouse_b hook
 * once it is up, and read back the stored codes in key_defs.
 */
#include "headless.h"
#include "pristine_rows.h"
#include "dialog_rows.h"
#include "key_names.h"
#include "pages.h"
#include "settings.h"
#include "window.h"
#include <zelk/photon/davuriv.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace {


/* The settings window on a headless screen, rows as at start, the photon
 * theme installed and the text background the tool sets. */
class Pages : public ::testing::TestWithParam<int> {
protected:
   // The order matters: makecol for the text background depends on the colour depth, so the
   // headless screen is set up first, and clear_keybuf runs last so no key queued during setup
   // reaches a chooser.
   void SetUp() override
   {
      headless_screen(GetParam());
      restore_the_dialog();
      name_the_keys();
      set_text_background(makecol(216, 216, 216));
      zelk_init(davuriv_theme);
      clear_keybuf();
   }
   // Pairs with zelk_init in SetUp, so each test gets a fresh theme.
   void TearDown() override { zelk_shutdown(); }

   // Nonzero flag bits become true, so rows can be compared with plain bool expectations.
   bool hidden(int row) { return the_dialog[row].flags & D_HIDDEN; }

   /* The pixels of text drawn right-aligned to end at x = 430 at y, as a
    * reference drawn the same way on a bitmap of its own; and nothing
    * right of it, above or below it. */
   ::testing::AssertionResult shows_value(const char *text, int y)
   {
      // The reference starts as untouched() like the cleared screen, so any pixel the code under
      // test paints outside the text shows up as a difference.
      BITMAP *ref = create_bitmap(450, 322);
      clear_to_color(ref, untouched());
      textout_right_ex(ref, font, text, 430, y, 0, makecol(216, 216, 216));
      int w = text_length(font, text), h = text_height(font);
      // The window runs from one row above the text to one row below it, and two columns past its
      // right end; for a text 72 pixels wide it covers x 358 to 431.
      for (int j = y - 1; j <= y + h; j++)
         for (int i = 430 - w; i <= 431; i++)
            if (getpixel(screen, i, j) != getpixel(ref, i, j)) {
               // The bitmap is freed before the early return as well, so a failing case leaks
               // nothing.
               destroy_bitmap(ref);
               return ::testing::AssertionFailure() << "\"" << text << "\" differs at " << i << "," << j;
            }
      destroy_bitmap(ref);
      return ::testing::AssertionSuccess();
   }
};

// Every Pages test runs once at each depth, because pixel values and makecol results differ
// between them.
INSTANTIATE_TEST_SUITE_P(Depths, Pages, ::testing::Values(16, 32));

TEST_P(Pages, EachTabShowsItsPageOnlyAndHidesThePictureForGood)
{
   // first and last bound the rows that this tab's page owns.
   struct Tab { int (*callback)(DIALOG *); int first, last; };
   const Tab tabs[] = {
      { graphics_screen, ROW_GRAPHICS_FIRST, ROW_GRAPHICS_LAST },
      { sound_screen, ROW_SOUND_FIRST, ROW_SOUND_LAST },
      { control_screen, ROW_CONTROL_FIRST, ROW_CONTROL_LAST },
      { graphics_screen, ROW_GRAPHICS_FIRST, ROW_GRAPHICS_LAST },   /* twice in a row */
      { graphics_screen, ROW_GRAPHICS_FIRST, ROW_GRAPHICS_LAST },
   };
   // Music is selected first so the loop can check that switching pages never clears a row's
   // selection.
   the_dialog[ROW_MUSIC].flags |= D_SELECTED;
   for (const Tab &tab : tabs) {
      // Every callback is handed the graphics tab row; the check is only that each returns
      // D_REDRAW.
      EXPECT_EQ(tab.callback(&the_dialog[ROW_TAB_GRAPHICS]), D_REDRAW);
      // Across the three pages' rows, a row is hidden exactly when it lies outside the current
      // tab's range.
      for (int row = ROW_GRAPHICS_FIRST; row <= ROW_CONTROL_LAST; row++)
         EXPECT_EQ(hidden(row), row < tab.first || row > tab.last) << "row " << row;
      // The rows before the pages, up to ROW_SAVE_EXIT, stay visible on every page.
      for (int row = 0; row <= ROW_SAVE_EXIT; row++)
         EXPECT_FALSE(hidden(row));
      EXPECT_FALSE(hidden(ROW_CLOSE));
      // The picture is hidden after the first switch and stays hidden through the repeated
      // graphics entries.
      EXPECT_TRUE(hidden(ROW_PICTURE));
      EXPECT_TRUE(the_dialog[ROW_MUSIC].flags & D_SELECTED);
   }
}

// One slider call: the callback, the position passed as d2, the y of its text and the exact text
// expected, with leading spaces.
struct ValueCase {
   int (*callback)(void *, int);
   int d2, y;
   const char *text;
};

TEST_P(Pages, SliderValueTextsEndAt430OnTheGreyBackground)
{
   const ValueCase cases[] = {
      { gfx_slider_1, 0, 60, "Desktop" }, { gfx_slider_1, 1, 60, "  640x480" },
      { gfx_slider_1, 2, 60, "  800x600" }, { gfx_slider_1, 3, 60, " 1024x768" },
      { gfx_slider_1, 4, 60, "1280x1024" }, { gfx_slider_1, 5, 60, "1600x1200" },
      { gfx_slider_2, 0, 80, " Desktop" }, { gfx_slider_2, 1, 80, " 15 bit" },
      { gfx_slider_2, 4, 80, " 32 bit" },
      { gfx_slider_3, 0, 100, "  Auto" }, { gfx_slider_3, 2, 100, "  16 bit" },
      { gfx_slider_3, 3, 100, "  24 bit" },
      { gfx_slider_4, 0, 120, "0.50" }, { gfx_slider_4, 7, 120, "0.57" },
      { gfx_slider_4, 50, 120, "1.00" }, { gfx_slider_4, 100, 120, "1.50" },
      { snd_slider, 0, 60, "  0" }, { snd_slider, 99, 60, "  99" }, { snd_slider, 100, 60, "  100" },
   };
   for (const ValueCase &c : cases) {
      clear_to_color(screen, untouched());
      // Sliders are called with a null object, so their drawing cannot depend on the dialog row.
      EXPECT_EQ(c.callback(nullptr, c.d2), D_O_K);
      EXPECT_TRUE(shows_value(c.text, c.y));
   }
}

TEST_P(Pages, GammaTextIsTheHundredthsOfEveryPosition)
{
   for (int pos = 0; pos <= 100; pos++) {
      char text[24];
      // Position plus 50, split into whole and hundredths: 7 gives 57, so "0.57"; 100 gives 150,
      // so "1.50".
      snprintf(text, sizeof text, "%d.%02d", (pos + 50) / 100, (pos + 50) % 100);
      clear_to_color(screen, untouched());
      gfx_slider_4(nullptr, pos);
      EXPECT_TRUE(shows_value(text, 120)) << pos;
   }
}

TEST_P(Pages, ShorterTextCoversTheLongerOneBeforeIt)
{
   clear_to_color(screen, untouched());
   // 640x480 is drawn first, so a leftover edge of it would break the later match.
   gfx_slider_1(nullptr, 1);
   gfx_slider_1(nullptr, 0);
   EXPECT_TRUE(shows_value("  Desktop", 60));   /* two cells of background left of it */
   clear_to_color(screen, untouched());
   // Going from "  100" to "  99" must blank the cell the extra digit used.
   snd_slider(nullptr, 100);
   snd_slider(nullptr, 99);
   EXPECT_TRUE(shows_value("   99", 60));
}

/* Every value text of a slider, by position. */
struct ValueSlider {
   // name labels the scoped trace; show opens the slider's page; last is its highest position.
   const char *name;
   int (*callback)(void *, int);
   int (*show)(DIALOG *);
   int y, last;
   std::string (*text_of)(int);
};

// Each table is indexed by slider position, from 0 to the slider's last.
constexpr const char *resolution_texts[] = {
   "Desktop", "  640x480", "  800x600", " 1024x768", "1280x1024", "1600x1200",
};
constexpr const char *color_texts[] = { " Desktop", " 15 bit", " 16 bit", " 24 bit", " 32 bit" };
constexpr const char *zbuffer_texts[] = { "  Auto", "  15 bit", "  16 bit", "  24 bit", "  32 bit" };

// The gamma text builds the tens and units digits separately so hundredths always have two digits:
// p 7 gives 57, so "0" + "." + "5" + "7".
const ValueSlider value_sliders[] = {
   { "resolution", gfx_slider_1, graphics_screen, 60, 5, [](int p) { return std::string(resolution_texts[p]); } },
   { "colors", gfx_slider_2, graphics_screen, 80, 4, [](int p) { return std::string(color_texts[p]); } },
   { "z-buffer", gfx_slider_3, graphics_screen, 100, 4, [](int p) { return std::string(zbuffer_texts[p]); } },
   { "gamma", gfx_slider_4, graphics_screen, 120, 100,
     [](int p) { return std::to_string((p + 50) / 100) + "." + std::to_string((p + 50) % 100 / 10) +
                        std::to_string((p + 50) % 10); } },
   { "volume", snd_slider, sound_screen, 60, 100, [](int p) { return "  " + std::to_string(p); } },
};

/* The slider's page as the dialog engine draws it, on the screen and on
 * a copy. */
class ValueTexts : public Pages {
protected:
   // The bitmaps are freed before the base TearDown shuts the theme down.
   void TearDown() override
   {
      destroy_bitmap(page);
      destroy_bitmap(ref);
      Pages::TearDown();
   }
   void show_page(const ValueSlider &s)
   {
      // The page callback only changes row flags, so the rows are drawn by hand: each visible row
      // in turn, up to the row with a null proc.
      s.show(&the_dialog[ROW_TAB_GRAPHICS]);
      clear_to_color(screen, untouched());
      for (int row = 0; the_dialog[row].proc; row++)
         if (!(the_dialog[row].flags & D_HIDDEN))
            object_message(&the_dialog[row], MSG_DRAW, 0);
      // The bitmaps are made once per test and reused for each slider the test shows.
      if (!page)
         page = create_bitmap(screen->w, screen->h);
      if (!ref)
         ref = create_bitmap(screen->w, screen->h);
      // page keeps the freshly drawn page for restoring later, and ref is the copy the test paints
      // its expectations onto.
      blit(screen, page, 0, 0, 0, 0, screen->w, screen->h);
      blit(screen, ref, 0, 0, 0, 0, screen->w, screen->h);
   }
   ::testing::AssertionResult screen_is_ref()
   {
      // Bytes per row are width times bytes per pixel (2 at 16-bit, 4 at 32-bit). memcmp finds a
      // differing row fast, and only then is each pixel read to report where.
      size_t bytes = (size_t)screen->w * ((bitmap_color_depth(screen) + 7) / 8);
      for (int y = 0; y < screen->h; y++)
         if (memcmp(screen->line[y], ref->line[y], bytes) != 0)
            for (int x = 0; x < screen->w; x++)
               if (getpixel(screen, x, y) != getpixel(ref, x, y))
                  return ::testing::AssertionFailure() << "differs at " << x << "," << y;
      return ::testing::AssertionSuccess();
   }
   BITMAP *page = nullptr, *ref = nullptr;
};

// The derived fixture gets its own instantiation at both depths.
INSTANTIATE_TEST_SUITE_P(Depths, ValueTexts, ::testing::Values(16, 32));

/* One step at a time from either end, the first text drawn on the fresh
 * page: each new text painted over the one before, as textout_right_ex
 * alone paints it. */
TEST_P(ValueTexts, OneStepMovesPaintWhatTheTextAlonePaints)
{
   const int bg = makecol(216, 216, 216);
   for (const ValueSlider &s : value_sliders)
      for (int from : { 0, s.last }) {
         SCOPED_TRACE(std::string(s.name) + " from " + std::to_string(from));
         show_page(s);
         int step = from == 0 ? 1 : -1;
         // n runs from 0 to twice last, and the step reverses once n passes last. With last 5 from
         // 0, p goes 0 to 5 and back to 0, so every one-step move is tried in both directions.
         for (int n = 0, p = from; n <= 2 * s.last; n++, p += (n <= s.last ? step : -step)) {
            s.callback(nullptr, p);
            // ref keeps every earlier text, so the screen must match layering each text on the
            // last, with no extra clearing.
            textout_right_ex(ref, font, s.text_of(p).c_str(), 430, s.y, 0, bg);
            ASSERT_TRUE(screen_is_ref()) << "at position " << p;
         }
      }
}

/* Whatever the jump, the field of the slider's widest text is background
 * but for the new text at its right end, and nothing else changes. */
TEST_P(ValueTexts, JumpsLeaveNoCharacterOfTheTextBefore)
{
   const int bg = makecol(216, 216, 216);
   for (const ValueSlider &s : value_sliders) {
      // The widest text of the slider sets the field a jump must blank.
      int widest = 0;
      for (int p = 0; p <= s.last; p++)
         widest = std::max(widest, text_length(font, s.text_of(p).c_str()));
      show_page(s);
      // Starts such as 9 or 10 pass a short slider's last and are clamped before use; repeats only
      // rerun a case.
      for (int from : { 0, 1, 4, 9, 10, s.last - 1, s.last })
         for (int to = 0; to <= s.last; to++) {
            SCOPED_TRACE(std::string(s.name) + " from " + std::to_string(from) + " to " + std::to_string(to));
            // Screen and ref both go back to the untouched page, so each case is independent of
            // the ones before.
            blit(page, screen, 0, 0, 0, 0, screen->w, screen->h);
            blit(page, ref, 0, 0, 0, 0, screen->w, screen->h);
            s.callback(nullptr, std::min(from, s.last));
            s.callback(nullptr, to);
            // The expected result is the whole widest field set to background, ending at 429, with
            // the new text drawn over it.
            rectfill(ref, 430 - widest, s.y, 429, s.y + text_height(font) - 1, bg);
            textout_right_ex(ref, font, s.text_of(to).c_str(), 430, s.y, 0, bg);
            ASSERT_TRUE(screen_is_ref());
         }
   }
}

TEST_P(Pages, ResolutionOutsideTheTableDrawsNothing)
{
   clear_to_color(screen, untouched());
   // Positions past either end of the resolution table, and one past the colours table, must paint
   // nothing in the band around rows 60 and 80.
   gfx_slider_1(nullptr, 6);
   gfx_slider_1(nullptr, -1);
   gfx_slider_2(nullptr, 5);
   for (int x = 300; x < 450; x++)
      for (int y = 55; y < 90; y++)
         ASSERT_EQ(getpixel(screen, x, y), untouched());
}

TEST_P(Pages, KeyNameRowShowsTheAssignedKeyAndNothingForACodeWithoutName)
{
   // Key-name row 2 shows key_defs[2].
   DIALOG &row = the_dialog[ROW_KEY_NAME_FIRST + 2];   /* left, at (120, 125) */
   // 82 is the stored code this test expects to be named "Left Arrow".
   key_defs[2] = 82;
   clear_to_color(screen, untouched());
   // MSG_IDLE alone is enough to draw the name.
   EXPECT_EQ(ctl_text_proc(MSG_IDLE, &row, 0), D_O_K);
   BITMAP *ref = create_bitmap(450, 322);
   clear_to_color(ref, untouched());
   textout_ex(ref, font, "Left Arrow", 120, 125, 0, makecol(216, 216, 216));
   for (int y = 120; y < 140; y++)
      for (int x = 110; x < 220; x++)
         ASSERT_EQ(getpixel(screen, x, y), getpixel(ref, x, y)) << x << "," << y;
   destroy_bitmap(ref);

   // For each of these codes the row paints nothing, so no name or background box appears.
   for (int code : { 500, -7, 0, 114 }) {
      key_defs[2] = code;
      clear_to_color(screen, untouched());
      ctl_text_proc(MSG_DRAW, &row, 0);
      for (int y = 120; y < 140; y++)
         for (int x = 110; x < 220; x++)
            ASSERT_EQ(getpixel(screen, x, y), untouched()) << code;
   }
}

/* The "Press any key" box, run by the action's button with keys already
 * waiting in the buffer or held. */
class KeyChooser : public Pages {
protected:
   int choose(int action)
   {
      // The action number picks the button row, so key_defs[action] is the entry that changes.
      return get_button(&the_dialog[ROW_KEY_BUTTON_FIRST + action]);
   }
   void TearDown() override
   {
      // Cleared on the way out so modifiers held by one test are not seen as held in the next.
      memset((void *)key, 0, KEY_MAX);
      Pages::TearDown();
   }
};

// Only one depth is needed, because these tests read key_defs and not pixels.
INSTANTIATE_TEST_SUITE_P(Depths, KeyChooser, ::testing::Values(32));

TEST_P(KeyChooser, AssignsTheKeyInTheStoredNumbering)
{
   // Keypresses are scancode shifted left by 8, with the character in the low byte, as
   // simulate_keypress takes them.
   const struct { int action, keypress, expect; } cases[] = {
      { 0, KEY_W << 8 | 'w', 23 },
      { 0, KEY_A << 8 | 'a', 1 },
      { 2, KEY_LEFT << 8, 82 },
      { 3, KEY_ENTER << 8 | '\r', 67 },
      { 5, KEY_SPACE << 8 | ' ', 75 },
      { 1, KEY_F12 << 8, 58 },
   };
   for (const auto &c : cases) {
      simulate_keypress(c.keypress);
      EXPECT_EQ(choose(c.action), D_REDRAW);
      EXPECT_EQ(key_defs[c.action], c.expect);
   }
}

TEST_P(KeyChooser, EscapeCancels)
{
   // The stored code is preset so the test can check Escape leaves it unchanged.
   key_defs[1] = 85;
   simulate_keypress(KEY_ESC << 8 | 27);
   EXPECT_EQ(choose(1), D_REDRAW);
   EXPECT_EQ(key_defs[1], 85);
}

TEST_P(KeyChooser, KeyWithoutStoredCodeIsPassedOverForTheNext)
{
   // The semicolon comes first; the expected 2 shows that b, the next key, is the one stored.
   simulate_keypress(KEY_SEMICOLON << 8 | ';');
   simulate_keypress(KEY_B << 8 | 'b');
   choose(0);
   EXPECT_EQ(key_defs[0], 2);
}

TEST_P(KeyChooser, HeldModifierIsTheOneTheUserHolds)
{
   // Where the platform reports a twin as well, the right-hand or AltGr key decides, as the
   // expected codes show.
   const struct { std::vector<int> held; int expect; } cases[] = {
      { { KEY_LCONTROL }, 105 },
      { { KEY_RCONTROL, KEY_LCONTROL }, 106 },   /* X11 also reports the left twin */
      { { KEY_RSHIFT, KEY_LSHIFT }, 104 },
      { { KEY_LSHIFT }, 103 },
      { { KEY_ALT }, 107 },
      { { KEY_ALTGR, KEY_ALT }, 108 },
   };
   for (const auto &c : cases) {
      memset((void *)key, 0, KEY_MAX);
      for (int k : c.held)
         key[k] = 1;
      choose(4);
      EXPECT_EQ(key_defs[4], c.expect);
   }
}

TEST_P(KeyChooser, KeyTheDialogEngineReadFirstIsStillTaken)
{
   // choosed_key is reset before each call so each result reflects that call alone: a key with a
   // code closes the chooser, Escape gives -1, and a key without one is consumed but closes
   // nothing.
   choosed_key = 0;
   EXPECT_EQ(choose_key_proc(MSG_XCHAR, nullptr, KEY_D << 8 | 'd'), D_CLOSE | D_USED_CHAR);
   EXPECT_EQ(choosed_key, 4);
   choosed_key = 0;
   EXPECT_EQ(choose_key_proc(MSG_XCHAR, nullptr, KEY_ESC << 8 | 27), D_CLOSE | D_USED_CHAR);
   EXPECT_EQ(choosed_key, -1);
   choosed_key = 0;
   EXPECT_EQ(choose_key_proc(MSG_XCHAR, nullptr, KEY_SEMICOLON << 8 | ';'), D_USED_CHAR);
   EXPECT_EQ(choosed_key, 0);
}

/* Keys typed together: the first decides, Escape first cancels, and none
 * is left for the main window.  They wait in the buffer before the chooser
 * opens, or arrive once it is up, where the dialog engine reads the first
 * and the closing messages would read the next. */
std::vector<int> arriving;

int mouse_b_and_arriving_keys()
{
   // Stands in for gui_mouse_b. Once the active dialog's third row is the chooser, it queues every
   // pending key in a single call, then reports FakeMouse's buttons.
   if (!arriving.empty() && active_dialog && active_dialog[2].proc == choose_key_proc) {
      for (int k : arriving)
         simulate_keypress(k);
      arriving.clear();
   }
   return FakeMouse::b;
}

TEST_P(KeyChooser, FirstOfTheKeysTypedTogetherDecidesAndNoneIsLeft)
{
   const int W = KEY_W << 8 | 'w', X = KEY_X << 8 | 'x', ENTER = KEY_ENTER << 8 | '\r', ESC = KEY_ESC << 8 | 27;
   const struct { std::vector<int> keys; int expect; } cases[] = {
      { { W, ENTER }, 23 },
      { { ESC, X }, 84 },
      { { W, X, ENTER }, 23 },
      { { ENTER, W }, 67 },
   };
   for (bool once_up : { false, true })
      for (const auto &c : cases) {
         SCOPED_TRACE(once_up ? "arriving once the chooser is up" : "waiting before it opens");
         // Preset so the Escape case, which expects 84, shows the code untouched.
         key_defs[0] = 84;
         if (once_up) {
            arriving = c.keys;
            gui_mouse_b = mouse_b_and_arriving_keys;
         }
         else
            for (int k : c.keys)
               simulate_keypress(k);
         EXPECT_EQ(choose(0), D_REDRAW);
         FakeMouse::install();
         // An empty list shows the hook saw the chooser open and delivered the keys.
         EXPECT_TRUE(arriving.empty()) << "the keys never came";
         EXPECT_EQ(key_defs[0], c.expect) << c.keys.size() << " keys";
         // Any key still buffered would reach the main window after the chooser closes.
         EXPECT_FALSE(keypressed()) << "a key is left for the main window";
         // Cleared so a failing case cannot leave keys for the next case.
         clear_keybuf();
      }
}

// The same key on two actions is stored for both, with no check for duplicates.
TEST_P(KeyChooser, SameKeyOnTwoActionsIsAccepted)
{
   simulate_keypress(KEY_X << 8 | 'x');
   choose(0);
   simulate_keypress(KEY_X << 8 | 'x');
   choose(1);
   EXPECT_EQ(key_defs[0], 24);
   EXPECT_EQ(key_defs[1], 24);
}

} // namespace
