/* setup.cfg: the one place that knows its sections and keys, and moves
 * values between the file and the rows of the window. */
#include "dialog_rows.h"
#include "settings.h"
#include "platform.h"
#include "settings_text.h"
#include "slider_values.h"
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

int key_defs[ACTION_COUNT];

namespace {

struct KeyDefault { const char *name; int code; };
constexpr KeyDefault key_defaults[ACTION_COUNT] = {
   { "def_up", 84 }, { "def_down", 85 }, { "def_left", 82 },
   { "def_right", 83 }, { "def_b1", 106 }, { "def_b2", 104 },
};

constexpr int JOYSTICK_COUNT = 4;

bool is_yes(const char *section, const char *name, const char *def)
{
   const char *s = get_config_string(section, name, def);
   return s && strcmp(s, "yes") == 0;
}

/* The texts of Allegro's writer: set_config_int's and set_config_float's
 * formats, into a buffer of the size theirs has. */
std::string int_text(int value)
{
   char text[32];
   snprintf(text, sizeof text, "%d", value);
   return text;
}

std::string float_text(float value)
{
   char text[32];
   NumbersWithDot dot;
   snprintf(text, sizeof text, "%f", (double)value);
   return text;
}

const char *yes_no(bool yes)
{
   return yes ? "yes" : "no";
}

void select_if(DIALOG &row, bool yes)
{
   if (yes)
      row.flags |= D_SELECTED;
}

bool selected(const DIALOG &row)
{
   return row.flags & D_SELECTED;
}

/* Sets d2 to the position of value in the depth table; leaves it alone for
 * a value the table doesn't have. */
void load_depth(DIALOG &row, int value)
{
   for (int i = 0; i <= DEPTH_LAST; i++)
      if (depths[i].bits == value)
         row.d2 = i;
}

void save_depth(std::vector<Setting> &values, const DIALOG &row, const char *name)
{
   if (row.d2 >= 0 && row.d2 <= DEPTH_LAST)
      values.push_back({ "Graphics", name, int_text(depths[row.d2].bits) });
}

/* Whether the stock slider procedure can take value as the row's d2.  On
 * every message it multiplies d2 by its 16.16 fixed-point pixels-per-step
 * ratio (the row's length less its 7-pixel handle, over d1) in an int, and
 * a key moves d2 by up to d1 before that; a hand-edited value such as
 * "volume = 99999" would overflow there. */
bool slider_can_hold(const DIALOG &row, int value)
{
   if (row.d1 <= 0)
      return false;
   int length = row.h < row.w ? row.w : row.h;
   std::int64_t ratio = (std::int64_t(length - 7) << 16) / row.d1;
   std::int64_t reach = std::llabs((long long)value) + row.d1;
   return std::llabs(ratio) * reach <= INT_MAX;
}

/* value as a slider row's position, or def where the slider can't take it */
void load_position(DIALOG &row, int value, int def)
{
   row.d2 = slider_can_hold(row, value) ? value : def;
}

} // namespace

void load_cfg(DIALOG *d)
{
   int res_x = get_config_int("Graphics", "res_x", 0);
   int res_y = get_config_int("Graphics", "res_y", 0);
   for (int i = 0; i <= RESOLUTION_LAST; i++)
      if (resolutions[i].x == res_x && resolutions[i].y == res_y)
         d[ROW_RESOLUTION].d2 = i;

   load_depth(d[ROW_COLORS], get_config_int("Graphics", "bpp", 0));
   load_depth(d[ROW_ZBUFFER], get_config_int("Graphics", "z_buf", 0));
   float gamma;
   {
      NumbersWithDot dot;
      gamma = get_config_float("Graphics", "gamma", 1.0f);
   }
   load_position(d[ROW_GAMMA], gamma_position(gamma), GAMMA_DEFAULT);

   select_if(d[ROW_MUSIC], is_yes("Sound", "music", "yes"));
   select_if(d[ROW_EFFECTS], is_yes("Sound", "sfx", "yes"));
   load_position(d[ROW_VOLUME], get_config_int("Sound", "volume", 100), 100);

   select_if(d[ROW_KEYBOARD], is_yes("Keyboard", "use", ""));
   for (int i = 0; i < ACTION_COUNT; i++)
      key_defs[i] = get_config_int("Keyboard", key_defaults[i].name, key_defaults[i].code);

   select_if(d[ROW_JOYSTICK], is_yes("Joystick", "use", ""));
   int nr = get_config_int("Joystick", "nr", 0);
   if (nr >= 0 && nr < JOYSTICK_COUNT)
      d[ROW_JOYSTICK_NR_FIRST + nr].flags |= D_SELECTED;
}

std::vector<Setting> values_to_save(const DIALOG *d)
{
   std::vector<Setting> values;
   int res = d[ROW_RESOLUTION].d2;
   if (res >= 0 && res <= RESOLUTION_LAST) {
      values.push_back({ "Graphics", "res_x", int_text(resolutions[res].x) });
      values.push_back({ "Graphics", "res_y", int_text(resolutions[res].y) });
   }
   save_depth(values, d[ROW_COLORS], "bpp");
   save_depth(values, d[ROW_ZBUFFER], "z_buf");
   values.push_back({ "Graphics", "gamma", float_text(gamma_at(d[ROW_GAMMA].d2)) });

   values.push_back({ "Sound", "music", yes_no(selected(d[ROW_MUSIC])) });
   values.push_back({ "Sound", "sfx", yes_no(selected(d[ROW_EFFECTS])) });
   values.push_back({ "Sound", "volume", int_text(d[ROW_VOLUME].d2) });

   values.push_back({ "Keyboard", "use", yes_no(selected(d[ROW_KEYBOARD])) });
   for (int i = 0; i < ACTION_COUNT; i++)
      values.push_back({ "Keyboard", key_defaults[i].name, int_text(key_defs[i]) });

   values.push_back({ "Joystick", "use", yes_no(selected(d[ROW_JOYSTICK])) });
   /* the last one selected, as a radio group has one */
   int nr = -1;
   for (int n = 0; n < JOYSTICK_COUNT; n++)
      if (selected(d[ROW_JOYSTICK_NR_FIRST + n]))
         nr = n;
   if (nr >= 0)
      values.push_back({ "Joystick", "nr", int_text(nr) });
   return values;
}

void save_cfg(DIALOG *d)
{
   for (const Setting &v : values_to_save(d))
      set_config_string(v.section.c_str(), v.key.c_str(), v.text.c_str());
}
