#include <zelk/zelk.h>
#include "platform.h"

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
   zelk::mouse_place mouse_place = zelk::platform_mouse_place();
   BITMAP *gui_bmp = gui_get_screen();
   bool soft_cursor = !(gfx_capabilities & GFX_HW_CURSOR);

   if (!is_same_bitmap(mouse_place.bmp, gui_bmp) && soft_cursor)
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
         zelk::platform_show_drawing();
      rest(pass_rest_ms);
      show = input_waiting(mouse_b);
   }

   if (soft_cursor)
      zelk::platform_restore_mouse(mouse_place);

   return shutdown_dialog(player);
}
