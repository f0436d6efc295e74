#include <zelk/zelk.h>

int zelk_fg_color = 0;
int zelk_bg_color = 0;

static ZELK_THEME *theme = nullptr;

void zelk_init(ZELK_THEME *t)
{
   /* the old theme's hooks and bitmaps must not outlive it */
   zelk_shutdown();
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
ZELK_FORWARDER(check)
ZELK_FORWARDER(radio)
ZELK_FORWARDER(icon)
ZELK_FORWARDER(edit)
ZELK_FORWARDER(list)
ZELK_FORWARDER(text_list)
ZELK_FORWARDER(textbox)
ZELK_FORWARDER(menu)
ZELK_FORWARDER(window)

/* A button that calls dp3 instead of closing the dialog; the theme's slot
 * draws it and answers as d_button_proc.
 * Reads flags (D_EXIT is set here), x, y, w, h, dp3: int (*)(DIALOG *), or NULL. */
int d_zelk_push_proc(int msg, DIALOG *d, int c)
{
   if (!theme || !theme->push_proc)
      return D_O_K;
   /* as an exit button the stock procedure never leaves it pressed and
    * answers D_CLOSE when it is activated */
   d->flags |= D_EXIT;

   int ret = forward(&ZELK_THEME::push_proc, msg, d, c);
   if (ret & D_CLOSE) {
      ret &= ~D_CLOSE;

      /* show it released before the callback, which may take a while
       * (a nested dialog, say) */
      scare_mouse_area(d->x, d->y, d->w, d->h);
      object_message(d, MSG_DRAW, 0);
      unscare_mouse();

      if (d->dp3) {
         auto callback = reinterpret_cast<int (*)(DIALOG *)>(d->dp3);
         ret |= callback(d);
      }
   }
   return ret;
}

/* A slider; the theme's slot draws it and answers as d_slider_proc.
 * Reads d1 (largest value): the stock procedure divides by it on every
 * message, so a slider with no range gets only MSG_DRAW and stays inert. */
int d_zelk_slider_proc(int msg, DIALOG *d, int c)
{
   if (msg != MSG_DRAW && !d->d1)
      return D_O_K;
   return forward(&ZELK_THEME::slider_proc, msg, d, c);
}
