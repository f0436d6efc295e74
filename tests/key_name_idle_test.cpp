/* A key name row leaves the screen alone where it shows the name already,
 * and paints it again wherever anything else shows there. */
#include "headless.h"
#include "dialog_rows.h"
#include "key_names.h"
#include "pages.h"
#include "settings.h"
#include "window.h"

namespace {

int writes = 0;

/* Turns a pixel of the name into the other of its two colours. */
void flip(int x, int y)
{
   putpixel(screen, x, y, getpixel(screen, x, y) == makecol(0, 0, 0) ? grey(216) : makecol(0, 0, 0));
}
uintptr_t counting_write_bank(BITMAP *bmp, int line)
{
   writes++;
   return (uintptr_t)bmp->line[line];
}

class KeyNameIdle : public ::testing::TestWithParam<int> {
protected:
   void SetUp() override
   {
      headless_screen(GetParam());
      name_the_keys();
      set_text_background(grey(216));
      key_defs[2] = 82;   /* "Left Arrow" */
      row = the_dialog[ROW_KEY_NAME_FIRST + 2];
      row.flags &= ~D_HIDDEN;
   }
   void TearDown() override { set_text_background(grey(216)); }

   /* The row's area equals textout_ex of the name on the same background. */
   ::testing::AssertionResult shows(const char *name, int bg)
   {
      BITMAP *ref = create_bitmap(450, 322);
      blit(screen, ref, 0, 0, 0, 0, 450, 322);
      textout_ex(ref, font, name, row.x, row.y, 0, bg);
      for (int y = row.y - 2; y < row.y + 12; y++)
         for (int x = row.x - 2; x < row.x + 120; x++)
            if (getpixel(screen, x, y) != getpixel(ref, x, y)) {
               destroy_bitmap(ref);
               return ::testing::AssertionFailure() << name << " differs at " << x << "," << y;
            }
      destroy_bitmap(ref);
      return ::testing::AssertionSuccess();
   }

   DIALOG row;
};

INSTANTIATE_TEST_SUITE_P(Depths, KeyNameIdle, ALL_DEPTHS);

TEST_P(KeyNameIdle, NameAlreadyShownIsNotPaintedAgain)
{
   ctl_text_proc(MSG_IDLE, &row, 0);
   ASSERT_TRUE(shows("Left Arrow", grey(216)));
   auto stock_bank = screen->write_bank;
   screen->write_bank = reinterpret_cast<void *>(counting_write_bank);
   writes = 0;
   for (int msg : { MSG_IDLE, MSG_XCHAR, MSG_IDLE })
      ctl_text_proc(msg, &row, 0);
   screen->write_bank = stock_bank;
   EXPECT_EQ(writes, 0);
   EXPECT_TRUE(shows("Left Arrow", grey(216)));
}

/* Whatever differs from what the row would paint is painted over at the
 * next message: a pixel of the name, the name, the background. */
TEST_P(KeyNameIdle, AnythingElseInItsPlaceIsPaintedOver)
{
   struct Change {
      const char *what;
      void (*apply)(const DIALOG &row);
      const char *name;
      int bg;
   };
   const Change changes[] = {
      { "the first pixel", [](const DIALOG &r) { flip(r.x, r.y); }, "Left Arrow", 216 },
      { "a pixel of the last letter", [](const DIALOG &r) { flip(r.x + 77, r.y + 3); }, "Left Arrow", 216 },
      { "another key", [](const DIALOG &) { key_defs[2] = 83; }, "Right Arrow", 216 },
      { "a shorter key", [](const DIALOG &) { key_defs[2] = 1; }, "A", 216 },
      { "another background", [](const DIALOG &) { set_text_background(grey(100)); }, "Left Arrow", 100 },
   };
   for (const Change &c : changes) {
      SCOPED_TRACE(c.what);
      clear_to_color(screen, untouched());
      set_text_background(grey(216));
      key_defs[2] = 82;
      ctl_text_proc(MSG_IDLE, &row, 0);
      c.apply(row);
      ASSERT_FALSE(shows(c.name, grey(c.bg)));
      ctl_text_proc(MSG_IDLE, &row, 0);
      EXPECT_TRUE(shows(c.name, grey(c.bg)));
   }
}

} // namespace
