/* Printable names of the key codes that setup.cfg stores.
 *
 * The stored numbering has Escape at 59, the six modifiers at 103..108 and
 * 115 codes in all.  This Allegro inserts four keys at 103 and moves the
 * modifiers up by 12, so captured keys are translated before they are
 * stored, and stored codes keep their meaning in the file. */
#include "key_names.h"
#include <allegro.h>
#include <cstdio>
#include <cstring>

char key_names[KEY_CODE_COUNT][KEY_NAME_SIZE];

namespace {

struct NamedKey { int code; const char *name; };

/* Codes 59 and up; the codes not listed have no name. */
constexpr NamedKey named_keys[] = {
   { 59, "ESC" }, { 60, "Tilde" }, { 61, "-" }, { 62, "=" },
   { 63, "BACKSPACE" }, { 64, "TAB" }, { 65, "(" }, { 66, ")" },
   { 67, "ENTER" }, { 68, ":" }, { 69, "Quote" }, { 70, "\\" }, { 71, "\\" },
   { 72, "," }, { 73, "STOP" }, { 74, "/" }, { 75, "SPACE" },
   { 76, "INSERT" }, { 77, "DEL" }, { 78, "HOME" }, { 79, "END" },
   { 80, "PAGE UP" }, { 81, "PAGE DOWN" }, { 82, "Left Arrow" },
   { 83, "Right Arrow" }, { 84, "Up Arrow" }, { 85, "Down Arrow" },
   { 86, "/ Pad" }, { 87, "*" }, { 88, "- Pad" }, { 89, "+ Pad" },
   { 90, "DEL Pad" }, { 91, "ENTER Pad" }, { 92, "PRINT SCR" }, { 93, "PAUSE" },
   { 103, "Left SHIFT" }, { 104, "Right SHIFT" }, { 105, "Left CTRL" },
   { 106, "Right CTRL" }, { 107, "Left ALT" }, { 108, "Right ALT" },
};

/* The stored modifiers and lock keys (103..114) sit at KEY_MODIFIERS here. */
constexpr int STORED_MODIFIERS = 103;
constexpr int STORED_KEYS_BEFORE_MODIFIERS = STORED_MODIFIERS;   /* 1..102 are the same */
constexpr int STORED_MODIFIER_COUNT = KEY_CODE_COUNT - STORED_MODIFIERS;
static_assert(KEY_MAX - KEY_MODIFIERS == STORED_MODIFIER_COUNT,
              "the modifier block must have the same keys in both numberings");

} // namespace

void name_the_keys(void)
{
   for (int code = 1; code <= 26; code++)
      snprintf(key_names[code], KEY_NAME_SIZE, "%c", 64 + code);
   for (int code = 27; code <= 36; code++)
      snprintf(key_names[code], KEY_NAME_SIZE, "%d", code - 27);
   for (int code = 37; code <= 46; code++)
      snprintf(key_names[code], KEY_NAME_SIZE, "%d Pad", code - 37);
   for (int code = 47; code <= 58; code++)
      snprintf(key_names[code], KEY_NAME_SIZE, "F%d", code - 46);
   for (const NamedKey &k : named_keys)
      snprintf(key_names[k.code], KEY_NAME_SIZE, "%s", k.name);
}

const char *key_name(int code)
{
   if (code < 0 || code >= KEY_CODE_COUNT)
      return "";
   return key_names[code];
}

int stored_key_code(int scancode)
{
   if (scancode > 0 && scancode < STORED_KEYS_BEFORE_MODIFIERS)
      return scancode;
   if (scancode >= KEY_MODIFIERS && scancode < KEY_MAX)
      return scancode - KEY_MODIFIERS + STORED_MODIFIERS;
   return -1;
}

int allegro_scancode(int code)
{
   if (code > 0 && code < STORED_KEYS_BEFORE_MODIFIERS)
      return code;
   if (code >= STORED_MODIFIERS && code < KEY_CODE_COUNT)
      return code - STORED_MODIFIERS + KEY_MODIFIERS;
   return -1;
}
