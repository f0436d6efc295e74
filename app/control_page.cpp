/* Control page: keyboard or joystick, the joystick number, and the keys of
 * the six game actions, each assigned through a "Press any key" box. */
#include "dialog_rows.h"
#include "key_names.h"
#include "pages.h"
#include "pointer_hidden.h"
#include "settings.h"
#include "window.h"
#include <zelk/zelk.h>
#include <algorithm>
#include <cstring>
#include <string>

signed char choosed_key = 0;

namespace {

constexpr signed char CANCELLED = -1;
/* Keys that come within this many milliseconds of the deciding one were
 * typed with it. */
constexpr int same_moment_ms = 30;
constexpr int CHOOSER_TEXT = 1;   /* the "Press any key" row */

const DIALOG chooser_template[] = {
   { d_zelk_box_proc, 95, 150, 260, 40, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   { d_ctext_proc, 225, 165, 0, 0, 0, -1, 0, 0, 0, 0, (void *)"Press any key", nullptr, nullptr },
   { choose_key_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
};

/* Modifiers put nothing in the key buffer, so they are read from the key
 * state.  Under X11 a held right modifier also reports its left twin as
 * held, so each right one is looked at before its left one. */
constexpr int modifier_scancodes[] = { KEY_RSHIFT, KEY_LSHIFT, KEY_RCONTROL, KEY_LCONTROL, KEY_ALTGR, KEY_ALT };

/* Takes a key from the library's numbering; true once the chooser is done. */
bool take_scancode(int scancode)
{
   int code = stored_key_code(scancode);
   if (code < 0)
      return false;   /* no stored code: wait for another key */
   choosed_key = scancode == KEY_ESC ? CANCELLED : (signed char)code;
   return true;
}

bool valid_action(int i)
{
   return i >= 0 && i < ACTION_COUNT;
}

/* A key name as textout_ex paints it, drawn off the screen once for each
 * text, colours, font and depth, to compare with the screen. */
struct NamePixels {
   std::string text;
   int fg = -1, bg = -1;
   FONT *font = nullptr;
   BITMAP *pixels = nullptr;
};
NamePixels name_pixels[ACTION_COUNT];

/* True when the screen already shows every pixel that textout_ex would paint
 * for the action's key name.  On an opaque background the text paints its
 * whole box, text_length by text_height, so the same text drawn into a
 * bitmap of that size holds those pixels.  False whenever that can't be told
 * cheaply. */
bool name_already_shown(int action, const char *text, int x, int y, int fg, int bg)
{
   int w = text_length(font, text), h = text_height(font);
   if (bg < 0 || !is_linear_bitmap(screen) || w <= 0 || h <= 0)
      return false;
   int clip_l, clip_t, clip_r, clip_b;
   get_clip_rect(screen, &clip_l, &clip_t, &clip_r, &clip_b);
   if (x < std::max(0, clip_l) || y < std::max(0, clip_t) ||
       x + w - 1 > std::min(screen->w - 1, clip_r) || y + h - 1 > std::min(screen->h - 1, clip_b))
      return false;

   NamePixels &n = name_pixels[action];
   int depth = bitmap_color_depth(screen);
   if (!n.pixels || n.text != text || n.fg != fg || n.bg != bg || n.font != font ||
       bitmap_color_depth(n.pixels) != depth || n.pixels->w != w || n.pixels->h != h) {
      destroy_bitmap(n.pixels);
      n.pixels = create_bitmap_ex(depth, w, h);
      if (!n.pixels)
         return false;
      textout_ex(n.pixels, font, text, 0, 0, fg, bg);
      n.text = text;
      n.fg = fg;
      n.bg = bg;
      n.font = font;
   }

   int pixel_bytes = (depth + 7) / 8;
   int bytes = w * pixel_bytes, offset = x * pixel_bytes;
   bool same = true;
   for (int j = 0; j < h && same; j++) {
      auto line = reinterpret_cast<const unsigned char *>(bmp_read_line(screen, y + j));
      same = memcmp(line + offset, n.pixels->line[j], (size_t)bytes) == 0;
   }
   bmp_unwrite_line(screen);
   return same;
}

} // namespace

/* Reads the keyboard on every message.  A key that the dialog engine read
 * first comes back as MSG_XCHAR, before the engine would act on it, so no
 * key press made while the box waits is lost.  The first key decides: the
 * keys typed after it in the same moment are thrown away, also those that
 * the engine's closing messages would still read. */
int choose_key_proc(int msg, DIALOG *, int c)
{
   /* the tool is asked to end: the key stays as it was */
   if (stop_requested)
      return D_CLOSE;
   int used = msg == MSG_XCHAR ? D_USED_CHAR : 0;
   if (choosed_key != 0) {
      clear_keybuf();
      return D_CLOSE | used;
   }
   if (msg == MSG_XCHAR) {
      if (!take_scancode(c >> 8))
         return D_USED_CHAR;
      clear_keybuf();
      return D_CLOSE | D_USED_CHAR;
   }

   /* only a driver that needs it: on one that doesn't (X11, Windows) the
    * first poll_keyboard switches the library into polling emulation for
    * good, which stops the keyboard callback that wakes the sleeping dialog
    * loop, and a key typed while it sleeps would wait for other input */
   if (keyboard_needs_poll())
      poll_keyboard();
   if (key[KEY_SPACE])
      key[KEY_SPACE] = 0;
   if (key[KEY_ENTER])
      key[KEY_ENTER] = 0;

   while (keypressed()) {
      if (take_scancode(readkey() >> 8)) {
         clear_keybuf();
         return D_CLOSE;
      }
   }

   for (int scancode : modifier_scancodes) {
      if (key[scancode]) {
         choosed_key = (signed char)stored_key_code(scancode);
         clear_keybuf();
         return D_CLOSE;
      }
   }
   return D_O_K;
}

int get_button(DIALOG *d)
{
   DIALOG chooser[std::size(chooser_template)];
   memcpy(chooser, chooser_template, sizeof chooser);
   chooser[CHOOSER_TEXT].fg = zelk_fg_color;
   choosed_key = 0;
   zelk_do_dialog(chooser, -1);
   /* keys typed for the chooser never reach the main window, also when
    * the engine closed the chooser itself; the dialog loop answers the
    * first key at once, before the X server has handed over the keys typed
    * in the same moment, so those are waited for */
   rest(same_moment_ms);
   clear_keybuf();
   if (choosed_key != 0 && choosed_key != CANCELLED && valid_action(d->d1))
      key_defs[d->d1] = choosed_key;
   return D_REDRAW;
}

/* Reads d1 (the action), x and y: the name of the action's key, drawn on
 * every message so that it stays on top of the page.  The dialog loop sends
 * an idle message with each pass; where the screen shows the name
 * already, painting the same pixels again is left out, so that a waiting
 * page sends nothing to the display.  A redraw (MSG_DRAW) comes after the
 * page was painted over, so it paints without looking. */
int ctl_text_proc(int msg, DIALOG *d, int)
{
   if (!valid_action(d->d1))
      return D_O_K;
   const char *name = key_name(key_defs[d->d1]);
   int fg = zelk_fg_color, bg = current_text_background();
   if (msg == MSG_DRAW || !name_already_shown(d->d1, name, d->x, d->y, fg, bg)) {
      PointerHidden hidden(d->x, d->y, text_length(font, name), text_height(font), msg == MSG_DRAW);
      textout_ex(screen, font, name, d->x, d->y, fg, bg);
   }
   return D_O_K;
}

int control_screen(DIALOG *)
{
   return show_page(ROW_CONTROL_FIRST, ROW_CONTROL_LAST);
}
