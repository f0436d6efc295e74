#include <zelk/zelk.h>
#include <allegro/internal/aintern.h>
#ifdef ALLEGRO_WITH_XWINDOWS
#include <allegro/platform/aintunix.h>
#endif

int zelk_fg_color = 0;
int zelk_bg_color = 0;

static ZELK_THEME *theme = nullptr;

void zelk_init(ZELK_THEME *t)
{
   theme = t;
   if (!theme)
      return;
   theme->init();
   /* init computes the colours, so the copy comes after it */
   zelk_fg_color = *theme->fg_color;
   zelk_bg_color = *theme->bg_color;
}

void zelk_shutdown(void)
{
   if (!theme)
      return;
   theme->shutdown();
   theme = nullptr;
}

/* The slot is read anew on every message, so switching themes takes effect
 * at once for every row. */
static int forward(ZELK_DIALOG_PROC ZELK_THEME::*slot, int msg, DIALOG *d, int c)
{
   if (!theme || !(theme->*slot))
      return D_O_K;
   return (theme->*slot)(msg, d, c);
}

#define ZELK_FORWARDER(kind) \
   int d_zelk_##kind##_proc(int msg, DIALOG *d, int c) \
   { \
      return forward(&ZELK_THEME::kind##_proc, msg, d, c); \
   }

ZELK_FORWARDER(box)
ZELK_FORWARDER(shadow_box)
ZELK_FORWARDER(button)
ZELK_FORWARDER(push)
ZELK_FORWARDER(check)
ZELK_FORWARDER(radio)
ZELK_FORWARDER(icon)
ZELK_FORWARDER(edit)
ZELK_FORWARDER(list)
ZELK_FORWARDER(text_list)
ZELK_FORWARDER(textbox)
ZELK_FORWARDER(slider)
ZELK_FORWARDER(menu)
ZELK_FORWARDER(window)

/* Milliseconds to rest between two passes: short enough that a key is
 * answered within a frame, long enough that a waiting window costs nothing. */
static constexpr int pass_rest_ms = 8;

/* Puts what the last pass drew on the screen now.  Under X11 the library
 * hands drawing to the X server only at its 10 ms input tick, so a redraw
 * showed up to 10 ms after it was done; this is that tick's work, done at
 * once on this thread. */
static void show_drawing_now(void)
{
#ifdef ALLEGRO_WITH_XWINDOWS
   if (system_driver && system_driver->id == SYSTEM_XWINDOWS && gfx_driver)
      _xwin_handle_input();
#endif
}

/* Input the dialog engine will answer in its next pass. */
static bool input_waiting(int &mouse_b)
{
   int b = gui_mouse_b();
   bool changed = b != mouse_b;
   mouse_b = b;
   return changed || keypressed();
}

int zelk_do_dialog(DIALOG *dialog, int focus_obj)
{
   /* Same mouse handling as the library's do_dialog. */
   BITMAP *mouse_screen = _mouse_screen;
   BITMAP *gui_bmp = gui_get_screen();
   int screen_count = _gfx_mode_set_count;
   bool soft_cursor = !(gfx_capabilities & GFX_HW_CURSOR);

   if (!is_same_bitmap(_mouse_screen, gui_bmp) && soft_cursor)
      show_mouse(gui_bmp);

   DIALOG_PLAYER *player = init_dialog(dialog, focus_obj);
   /* The library starts every dialog waiting for a held joystick to be let
    * go: its first pass rests 40 ms before it draws anything.  Without a
    * joystick there is nothing to wait for. */
   if (num_joysticks == 0)
      player->joy_on = FALSE;
   /* the first pass draws the whole dialog; a pass that answers a key or a
    * button is shown at once too, so that the answer comes within a frame */
   int mouse_b = gui_mouse_b();
   bool show = true;
   while (update_dialog(player)) {
      if (show)
         show_drawing_now();
      rest(pass_rest_ms);
      show = input_waiting(mouse_b);
   }

   if (_gfx_mode_set_count == screen_count && soft_cursor)
      show_mouse(mouse_screen);

   return shutdown_dialog(player);
}
