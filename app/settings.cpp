/* setup.cfg: the one place that knows its sections and keys, and moves
 * values between the file and the rows of the window. */
#include "dialog_rows.h"
#include "settings.h"
#include "platform.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

int key_defs[ACTION_COUNT];

namespace {

struct Resolution { int x, y; };
constexpr Resolution resolutions[] = {
   { 0, 0 }, { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 1024 }, { 1600, 1200 },
};
constexpr int depths[] = { 0, 15, 16, 24, 32 };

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

void set_yes_no(const char *section, const char *name, bool yes)
{
   set_config_string(section, name, yes ? "yes" : "no");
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
   for (int i = 0; i < (int)std::size(depths); i++)
      if (depths[i] == value)
         row.d2 = i;
}

void save_depth(const DIALOG &row, const char *name)
{
   if (row.d2 >= 0 && row.d2 < (int)std::size(depths))
      set_config_int("Graphics", name, depths[row.d2]);
}

/* Gamma slider position of a gamma factor.  Rounded to the nearest
 * position, so that what a save writes loads back to the same position. */
int gamma_position(float gamma)
{
   double p = std::round((double)gamma * 100.0) - 50.0;
   if (!std::isfinite(p))
      return 50;
   /* hand-edited values load unclamped, but must stay an int */
   constexpr double limit = 1e9;
   return (int)std::fmax(-limit, std::fmin(limit, p));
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
   for (int i = 0; i < (int)std::size(resolutions); i++)
      if (resolutions[i].x == res_x && resolutions[i].y == res_y)
         d[ROW_RESOLUTION].d2 = i;

   load_depth(d[ROW_COLORS], get_config_int("Graphics", "bpp", 0));
   load_depth(d[ROW_ZBUFFER], get_config_int("Graphics", "z_buf", 0));
   float gamma;
   {
      NumbersWithDot dot;
      gamma = get_config_float("Graphics", "gamma", 1.0f);
   }
   load_position(d[ROW_GAMMA], gamma_position(gamma), 50);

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

void save_cfg(DIALOG *d)
{
   int res = d[ROW_RESOLUTION].d2;
   if (res >= 0 && res < (int)std::size(resolutions)) {
      set_config_int("Graphics", "res_x", resolutions[res].x);
      set_config_int("Graphics", "res_y", resolutions[res].y);
   }
   save_depth(d[ROW_COLORS], "bpp");
   save_depth(d[ROW_ZBUFFER], "z_buf");
   {
      NumbersWithDot dot;
      set_config_float("Graphics", "gamma", (float)(d[ROW_GAMMA].d2 + 50) * 0.01f);
   }

   set_yes_no("Sound", "music", selected(d[ROW_MUSIC]));
   set_yes_no("Sound", "sfx", selected(d[ROW_EFFECTS]));
   set_config_int("Sound", "volume", d[ROW_VOLUME].d2);

   set_yes_no("Keyboard", "use", selected(d[ROW_KEYBOARD]));
   for (int i = 0; i < ACTION_COUNT; i++)
      set_config_int("Keyboard", key_defaults[i].name, key_defs[i]);

   set_yes_no("Joystick", "use", selected(d[ROW_JOYSTICK]));
   for (int n = 0; n < JOYSTICK_COUNT; n++)
      if (selected(d[ROW_JOYSTICK_NR_FIRST + n]))
         set_config_int("Joystick", "nr", n);
}
