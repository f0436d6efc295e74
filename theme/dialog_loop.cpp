#include <zelk/zelk.h>
#include "allegro_internals.h"
#include "wake.h"
#include <atomic>
#include <chrono>
#include <thread>

/* The dialog loop sleeps until input arrives: Allegro's input callbacks
 * (called on the library's own input thread) wake it, and so does
 * zelk_wake_dialog (wake.h: no lock, so a signal handler may call it).
 * Without input it passes only when a row asked for it (zelk_want_idle), so
 * that a waiting dialog costs nothing. */
namespace {

/* Milliseconds between passes while the library has to be asked: a
 * joystick is polled, a click waits to become a double click, or input
 * came within settle_time (a menu takes a few passes to follow a key, and
 * opens a submenu when the pointer has rested on its item 300 ms). */
constexpr int polling_pass_ms = 8;
constexpr std::chrono::milliseconds settle_time{ 500 };

/* The soonest idle pass a row of the innermost dialog asked for since the
 * loop last slept, in milliseconds; -1: none.  Loop thread only. */
int idle_wanted_ms = -1;

/* The callbacks installed before the dialog loop's own, still called. */
void (*chained_keyboard)(int) = nullptr;
void (*chained_mouse)(int) = nullptr;
int (*chained_mouse_b)(void) = nullptr;
int loops_running = 0;

/* A press and its release can arrive between two looks of the GUI at the
 * buttons (a touchpad's tap), which then never sees the press.  So a press
 * the mouse callback saw is reported to the loop's thread for this many
 * looks, whatever the buttons are by then: the look that finds the press
 * and the widget's own look that tracks it (a button, a check box and a
 * slider act in their first turn of it). */
constexpr int looks_per_press = 2;
constexpr int button_bits[3] = { 1, 2, 4 };   /* left, right, middle */
constexpr int down_flags[3] = { MOUSE_FLAG_LEFT_DOWN, MOUSE_FLAG_RIGHT_DOWN, MOUSE_FLAG_MIDDLE_DOWN };
std::atomic<int> unseen_looks[3];
std::atomic<std::thread::id> loop_thread;
/* the innermost running dialog; read on the loop's thread only */
DIALOG_PLAYER *loop_player = nullptr;

/* The library calls the keyboard callback before it puts the key in its
 * buffer: a pass woken by a press may run before the key is there, and
 * would leave it to the next pass.  The pass waits for it a moment. */
std::atomic<bool> key_arriving{ false };
constexpr auto key_arrival_time = std::chrono::milliseconds(2);

void wait_for_arriving_key()
{
   if (!key_arriving.exchange(false))
      return;
   auto end = std::chrono::steady_clock::now() + key_arrival_time;
   /* a modifier alone never reaches the buffer */
   while (!keypressed() && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
}

void on_key(int scancode)
{
   if (!(scancode & 0x80))
      key_arriving = true;
   if (chained_keyboard)
      chained_keyboard(scancode);
   zelk_wake_dialog();
}

void on_mouse(int flags)
{
   if (chained_mouse)
      chained_mouse(flags);
   for (int i = 0; i < 3; i++)
      if (flags & down_flags[i])
         unseen_looks[i] = looks_per_press;
   zelk_wake_dialog();
}

/* The buttons as the GUI sees them: held ones and presses it has not seen
 * yet.  Other threads (the double-click timer) see the held ones only, and
 * so do the passes that wait to tell a click from a double click: they
 * look at the buttons but act on nothing. */
int mouse_b_with_presses(void)
{
   int b = chained_mouse_b();
   if (std::this_thread::get_id() != loop_thread.load() || (loop_player && loop_player->click_wait))
      return b;
   for (int i = 0; i < 3; i++) {
      int looks = unseen_looks[i];
      if (looks > 0) {
         b |= button_bits[i];
         /* a new press meanwhile keeps its full count */
         unseen_looks[i].compare_exchange_strong(looks, looks - 1);
      }
   }
   return b;
}

/* Whether the dialog engine left a redraw for its next pass: a row that
 * answers a key asks to be redrawn, and the pass that takes the key ends
 * before it draws. */
bool redraw_pending(const DIALOG_PLAYER *player)
{
   if (player->res & (D_REDRAW | D_REDRAW_ALL))
      return true;
   for (const DIALOG *d = player->dialog; d->proc; d++)
      if ((d->flags & (D_DIRTY | D_HIDDEN)) == D_DIRTY)
         return true;
   return false;
}

/* The outermost loop hooks the input callbacks; nested ones share them. */
void hook_input()
{
   if (loops_running++ > 0)
      return;
   zelk::wake_prepare();
   for (auto &looks : unseen_looks)
      looks = 0;
   loop_thread = std::this_thread::get_id();
   chained_keyboard = keyboard_lowlevel_callback;
   chained_mouse = mouse_callback;
   chained_mouse_b = gui_mouse_b;
   keyboard_lowlevel_callback = on_key;
   mouse_callback = on_mouse;
   gui_mouse_b = mouse_b_with_presses;
}

void unhook_input()
{
   if (--loops_running > 0)
      return;
   keyboard_lowlevel_callback = chained_keyboard;
   mouse_callback = chained_mouse;
   /* unless a program put its own over ours meanwhile */
   if (gui_mouse_b == mouse_b_with_presses)
      gui_mouse_b = chained_mouse_b;
}

} // namespace

void zelk_wake_dialog(void)
{
   zelk::wake_post();
}

void zelk_want_idle(int ms)
{
   if (ms < 0)
      ms = 0;
   if (idle_wanted_ms < 0 || ms < idle_wanted_ms)
      idle_wanted_ms = ms;
}

int zelk_do_dialog(DIALOG *dialog, int focus_obj)
{
   /* Same mouse handling as the library's do_dialog. */
   zelk::mouse_place mouse_place = zelk::platform_mouse_place();
   BITMAP *gui_bmp = gui_get_screen();
   bool soft_cursor = !(gfx_capabilities & GFX_HW_CURSOR);

   if (!is_same_bitmap(mouse_place.bmp, gui_bmp) && soft_cursor)
      show_mouse(gui_bmp);

   hook_input();
   /* a nested dialog leaves the outer one's request as it found it */
   int outer_idle_wanted = idle_wanted_ms;
   idle_wanted_ms = -1;
   DIALOG_PLAYER *player = init_dialog(dialog, focus_obj);
   DIALOG_PLAYER *outer_player = loop_player;
   loop_player = player;
   /* The library starts every dialog waiting for a held joystick to be let
    * go: its first pass rests 40 ms before it draws anything.  Without a
    * joystick there is nothing to wait for. */
   if (num_joysticks == 0)
      player->joy_on = FALSE;
   /* the first pass draws the whole dialog; what input changes is drawn
    * (a redraw left for the next pass at once) and shown without waiting,
    * so that the answer comes within a frame */
   bool show = true;
   int passes_at_once = 0;
   auto last_input = std::chrono::steady_clock::now();
   for (;;) {
      /* the pass about to run answers these anyway */
      zelk::wake_take();
      wait_for_arriving_key();
      if (!update_dialog(player))
         break;
      if (redraw_pending(player) && passes_at_once++ < 4)
         continue;
      passes_at_once = 0;
      if (show)
         zelk::platform_show_drawing();
      bool polling = num_joysticks > 0 || player->click_wait ||
                     std::chrono::steady_clock::now() - last_input < settle_time;
      int timeout = polling ? polling_pass_ms : -1;
      if (idle_wanted_ms >= 0 && (timeout < 0 || idle_wanted_ms < timeout))
         timeout = idle_wanted_ms;
      /* the rows ask again in the passes that follow, if they still want to */
      idle_wanted_ms = -1;
      show = zelk::wake_wait(timeout);
      if (show)
         last_input = std::chrono::steady_clock::now();
   }
   loop_player = outer_player;
   idle_wanted_ms = outer_idle_wanted;
   unhook_input();

   if (soft_cursor)
      zelk::platform_restore_mouse(mouse_place);

   return shutdown_dialog(player);
}
