/* Control page: keyboard or joystick, the joystick number, and the keys of
 * the six game actions, each assigned through a "Press any key" box. */
#include "pages.h"
#include "../theme/zelk.h"
#include <cstring>

signed char choosed_key = 0;

namespace {

constexpr signed char CANCELLED = -1;
constexpr int STORED_ESC = 59;

const DIALOG chooser_template[] = {
   { d_zelk_box_proc, 95, 150, 260, 40, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   { d_ctext_proc, 225, 165, 0, 0, 0, -1, 0, 0, 0, 0, (void *)"Press any key", nullptr, nullptr },
   { choose_key_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
};

/* Modifiers put nothing in the key buffer, so they are read from the key
 * state.  Under X11 a held right modifier also reports its left twin as
 * held, so each right one is looked at before its left one. */
constexpr int modifier_codes[] = { 104, 103, 106, 105, 108, 107 };

/* Takes a key from the library's numbering; true once the chooser is done. */
bool take_scancode(int scancode)
{
   int code = stored_key_code(scancode);
   if (code < 0)
      return false;   /* no stored code: wait for another key */
   choosed_key = code == STORED_ESC ? CANCELLED : (signed char)code;
   return true;
}

bool valid_action(int i)
{
   return i >= 0 && i < ACTION_COUNT;
}

} // namespace

/* Reads the keyboard on every message.  A key that the dialog engine read
 * first comes back as MSG_XCHAR, before the engine would act on it, so no
 * key press made while the box waits is lost. */
int choose_key_proc(int msg, DIALOG *, int c)
{
   if (msg == MSG_XCHAR)
      return take_scancode(c >> 8) ? (D_CLOSE | D_USED_CHAR) : D_USED_CHAR;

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

   for (int code : modifier_codes) {
      if (key[allegro_scancode(code)]) {
         choosed_key = (signed char)code;
         return D_CLOSE;
      }
   }
   return D_O_K;
}

int get_button(DIALOG *d)
{
   DIALOG chooser[std::size(chooser_template)];
   memcpy(chooser, chooser_template, sizeof chooser);
   choosed_key = 0;
   zelk_do_dialog(chooser, -1);
   if (choosed_key != 0 && choosed_key != CANCELLED && valid_action(d->d1))
      key_defs[d->d1] = choosed_key;
   return D_REDRAW;
}

/* Reads d1 (the action), x and y: the name of the action's key, drawn on
 * every message so that it stays on top of the page. */
int ctl_text_proc(int, DIALOG *d, int)
{
   if (valid_action(d->d1))
      textout_ex(screen, font, key_name(key_defs[d->d1]), d->x, d->y, 0,
                 current_text_background());
   return D_O_K;
}

int control_screen(DIALOG *)
{
   return show_page(ROW_CONTROL_FIRST, ROW_CONTROL_LAST);
}
