/*
 * Checks the key name table and the translation between Allegro scancodes and the stored
 * numbering, with name_the_keys filling the names before each test. Codes outside the table,
 * INT_MIN included, must give an empty name. Scancodes with no stored code must give -1.
 */
#include "headless.h"
#include "key_names.h"

namespace {

class KeyNames : public ::testing::Test {
protected:
   void SetUp() override { name_the_keys(); }
};

TEST_F(KeyNames, NamesOfTheStoredNumbering)
{
   // In the numbering, A to Z run from 1, digits 27 to 36, pad digits 37 to 46, and F1 to F12 47
   // to 58. Codes 70 and 71 both show a backslash, and 94, 102, 109 and 114 have no name.
   const struct { int code; const char *name; } cases[] = {
      { 0, "" }, { 1, "A" }, { 23, "W" }, { 26, "Z" }, { 27, "0" }, { 36, "9" },
      { 37, "0 Pad" }, { 46, "9 Pad" }, { 47, "F1" }, { 58, "F12" },
      { 59, "ESC" }, { 65, "(" }, { 66, ")" }, { 70, "\\" }, { 71, "\\" },
      { 80, "PAGE UP" }, { 82, "Left Arrow" }, { 83, "Right Arrow" },
      { 84, "Up Arrow" }, { 85, "Down Arrow" }, { 93, "PAUSE" },
      { 94, "" }, { 102, "" }, { 103, "Left SHIFT" }, { 104, "Right SHIFT" },
      { 106, "Right CTRL" }, { 107, "Left ALT" }, { 108, "Right ALT" },
      { 109, "" }, { 114, "" },
      /* codes without a row, from a hand-edited file */
      { -1, "" }, { 115, "" }, { 500, "" }, { -2147483647 - 1, "" },
   };
   for (const auto &c : cases)
      EXPECT_STREQ(key_name(c.code), c.name) << "code " << c.code;
}

TEST_F(KeyNames, EveryNameFitsItsRow)
{
   for (int code = 0; code < KEY_CODE_COUNT; code++)
      EXPECT_LT(strlen(key_names[code]), (size_t)KEY_NAME_SIZE);
   // The name has 11 characters, so the check above requires KEY_NAME_SIZE of at least 12, which
   // leaves room for the terminator.
   EXPECT_EQ(strlen(key_names[83]), 11u);   /* "Right Arrow" uses the whole row */
}

TEST_F(KeyNames, TranslatesBetweenThisLibraryAndTheStoredNumbering)
{
   const struct { int scancode, stored; } cases[] = {
      { KEY_A, 1 }, { KEY_W, 23 }, { KEY_ESC, 59 }, { KEY_ENTER, 67 },
      { KEY_LEFT, 82 }, { KEY_KANJI, 102 },
      { KEY_LSHIFT, 103 }, { KEY_RSHIFT, 104 }, { KEY_LCONTROL, 105 },
      { KEY_RCONTROL, 106 }, { KEY_ALT, 107 }, { KEY_ALTGR, 108 },
      { KEY_LWIN, 109 }, { KEY_CAPSLOCK, 114 },
      /* keys the stored numbering has no code for */
      { 0, -1 }, { KEY_EQUALS_PAD, -1 }, { KEY_SEMICOLON, -1 }, { KEY_UNKNOWN8, -1 },
      { KEY_MAX, -1 },
   };
   for (const auto &c : cases) {
      EXPECT_EQ(stored_key_code(c.scancode), c.stored) << "scancode " << c.scancode;
      // The reverse mapping is checked only for real stored codes, because -1 has no scancode to
      // map back to.
      if (c.stored > 0) {
         EXPECT_EQ(allegro_scancode(c.stored), c.scancode);
      }
   }
   // Stored code 0 and code 115, which lies past the numbering, both have no scancode.
   EXPECT_EQ(allegro_scancode(0), -1);
   EXPECT_EQ(allegro_scancode(115), -1);
}

} // namespace
