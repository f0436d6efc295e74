/* The settings window: its dialog table and the procedures that belong to
 * the window itself. */
#include "dialog_rows.h"
#include "pages.h"
#include "pointer_hidden.h"
#include "window.h"
#include "platform.h"
#include "slider_values.h"
#include <zelk/zelk.h>

std::string path;
DATAFILE *datas = nullptr;
std::atomic<int> command{0};
std::atomic<int> close_dlg{0};
std::atomic<int> stop_requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

#define PAGE D_HIDDEN

DIALOG the_dialog[DIALOG_ROWS] = {
   /* proc, x, y, w, h, fg, bg, key, flags, d1, d2, dp, dp2, dp3 */
   /* the frame */
   { d_zelk_box_proc,     0,   0, 450, 322, 0, 0,  0, 0,      0, 0, nullptr, nullptr, nullptr },
   { d_zelk_push_proc,    5,   6, 145,  20, 0, 0,  0, 0,      0, 0, (void *)"Graphics", nullptr, (void *)graphics_screen },
   { d_zelk_push_proc,  152,   6, 146,  20, 0, 0,  0, 0,      0, 0, (void *)"Sound", nullptr, (void *)sound_screen },
   { d_zelk_push_proc,  300,   6, 145,  20, 0, 0,  0, 0,      0, 0, (void *)"Control", nullptr, (void *)control_screen },
   { d_zelk_box_proc,     5,  30, 440, 260, 0, 0,  0, 0,      0, 0, nullptr, nullptr, nullptr },
   { d_zelk_button_proc,  5, 295, 440,  20, 0, 0, 13, D_EXIT, 0, 0, (void *)"Save n Exit", nullptr, nullptr },
   /* Graphics page */
   { d_zelk_box_proc,     5,  30, 440, 260, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { d_text_proc,        20,  60,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Resolution", nullptr, nullptr },
   { d_text_proc,        20,  80,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Colors", nullptr, nullptr },
   { d_text_proc,        20, 100,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Z-Buffer", nullptr, nullptr },
   { d_text_proc,        20, 120,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Gamma", nullptr, nullptr },
   { d_zelk_slider_proc, 145,  60, 150,  12, 0, 0,  0, PAGE, RESOLUTION_LAST, 0, nullptr, (void *)gfx_slider_1, nullptr },
   { d_zelk_slider_proc, 145,  80, 150,  12, 0, 0,  0, PAGE, DEPTH_LAST, 0, nullptr, (void *)gfx_slider_2, nullptr },
   { d_zelk_slider_proc, 145, 100, 150,  12, 0, 0,  0, PAGE, DEPTH_LAST, 0, nullptr, (void *)gfx_slider_3, nullptr },
   { d_zelk_slider_proc, 145, 120, 150,  12, 0, 0,  0, PAGE, GAMMA_LAST, 0, nullptr, (void *)gfx_slider_4, nullptr },
   /* Sound page */
   { d_zelk_box_proc,     5,  30, 440, 260, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { d_text_proc,        20,  60,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Volume", nullptr, nullptr },
   { d_text_proc,        20,  80,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Music", nullptr, nullptr },
   { d_text_proc,        20, 100,   0,   0, 0, -1, 0, PAGE,   0, 0, (void *)"Effects", nullptr, nullptr },
   { d_zelk_slider_proc, 145,  60, 150,  12, 0, 0,  0, PAGE, VOLUME_LAST, 0, nullptr, (void *)snd_slider, nullptr },
   { d_zelk_check_proc,  145,  75,  20,  20, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { d_zelk_check_proc,  145,  95,  20,  20, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   /* Control page */
   { d_zelk_box_proc,     5,  30, 440, 260, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { d_zelk_box_proc,     5,  30, 220, 260, 0, 0,  0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { d_zelk_radio_proc,  15,  40, 100,  20, 0, 0,  0, PAGE,   1, 0, (void *)"Keyboard", nullptr, nullptr },
   { d_zelk_push_proc,   10,  80, 100,  16, 0, 0,  0, PAGE,   0, 0, (void *)"Up", nullptr, (void *)get_button },
   { d_zelk_push_proc,   10, 100, 100,  16, 0, 0,  0, PAGE,   1, 0, (void *)"Down", nullptr, (void *)get_button },
   { d_zelk_push_proc,   10, 120, 100,  16, 0, 0,  0, PAGE,   2, 0, (void *)"Left", nullptr, (void *)get_button },
   { d_zelk_push_proc,   10, 140, 100,  16, 0, 0,  0, PAGE,   3, 0, (void *)"Right", nullptr, (void *)get_button },
   { d_zelk_push_proc,   10, 160, 100,  16, 0, 0,  0, PAGE,   4, 0, (void *)"Button A", nullptr, (void *)get_button },
   { d_zelk_push_proc,   10, 180, 100,  16, 0, 0,  0, PAGE,   5, 0, (void *)"Button B", nullptr, (void *)get_button },
   { ctl_text_proc,     120,  85,   0,   0, 0, -1, 0, PAGE,   0, 0, nullptr, nullptr, nullptr },
   { ctl_text_proc,     120, 105,   0,   0, 0, -1, 0, PAGE,   1, 0, nullptr, nullptr, nullptr },
   { ctl_text_proc,     120, 125,   0,   0, 0, -1, 0, PAGE,   2, 0, nullptr, nullptr, nullptr },
   { ctl_text_proc,     120, 145,   0,   0, 0, -1, 0, PAGE,   3, 0, nullptr, nullptr, nullptr },
   { ctl_text_proc,     120, 165,   0,   0, 0, -1, 0, PAGE,   4, 0, nullptr, nullptr, nullptr },
   { ctl_text_proc,     120, 185,   0,   0, 0, -1, 0, PAGE,   5, 0, nullptr, nullptr, nullptr },
   { d_zelk_radio_proc, 235,  40, 100,  20, 0, 0,  0, PAGE,   1, 0, (void *)"Joystick", nullptr, nullptr },
   { d_zelk_radio_proc, 235,  80, 100,  20, 0, 0,  0, PAGE,   2, 0, (void *)"Joystick 0", nullptr, nullptr },
   { d_zelk_radio_proc, 235, 100, 100,  20, 0, 0,  0, PAGE,   2, 0, (void *)"Joystick 1", nullptr, nullptr },
   { d_zelk_radio_proc, 235, 120, 100,  20, 0, 0,  0, PAGE,   2, 0, (void *)"Joystick 2", nullptr, nullptr },
   { d_zelk_radio_proc, 235, 140, 100,  20, 0, 0,  0, PAGE,   2, 0, (void *)"Joystick 3", nullptr, nullptr },
   /* the window's own procedures */
   { close_proc,          0,   0,   0,   0, 0, 0,  0, 0,      0, 0, nullptr, nullptr, nullptr },
   { bitmap_proc,         0,   0,   0,   0, 0, 0,  0, 0,      0, 0, nullptr, nullptr, nullptr },
   { nullptr,             0,   0,   0,   0, 0, 0,  0, 0,      0, 0, nullptr, nullptr, nullptr },
};

bool get_path(void)
{
   std::string name;
   if (!platform_executable_name(name))
      return false;
   path = name.substr(0, platform_file_name_start(name));
   return true;
}

void close_prg(void)
{
   close_dlg = -1;
   command = 0;
   /* the dialog loop may be asleep until input */
   zelk_wake_dialog();
}

void stop_prg(void)
{
   stop_requested = 1;
   close_prg();
}

static int (*held_mouse_b)(void);

/* The library's drag loops run while this says a button is held. */
static int mouse_b_until_stop(void)
{
   return stop_requested ? 0 : held_mouse_b();
}

void end_drags_on_stop(void)
{
   if (gui_mouse_b != mouse_b_until_stop) {
      held_mouse_b = gui_mouse_b;
      gui_mouse_b = mouse_b_until_stop;
   }
}

/* Reads nothing of its row: answers D_CLOSE to the next message after the
 * window's close button was used. */
int close_proc(int, DIALOG *, int)
{
   return close_dlg == -1 ? D_CLOSE : D_O_K;
}

/* The start picture: the first object of setup.dat, inside the page frame.
 * Reads nothing of its row.  Without a usable picture the empty frame shows. */
int bitmap_proc(int msg, DIALOG *, int)
{
   if (msg == MSG_DRAW && datas && datas[0].type == DAT_BITMAP && datas[0].dat) {
      PointerHidden hidden(7, 32, 436, 256, true);
      blit((BITMAP *)datas[0].dat, screen, 0, 0, 7, 32, 436, 256);
   }
   return D_O_K;
}

/* The background of the pages' texts is Allegro's text mode, set through
 * text_mode: the 4.1 call, deprecated since 4.2 but still in 4.4. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

int current_text_background(void)
{
   /* text_mode answers the mode before; it is set back at once */
   int mode = text_mode(-1);
   text_mode(mode);
   return mode;
}

void set_text_background(int color)
{
   text_mode(color);
}

#pragma GCC diagnostic pop
