/* Slate boxes, buttons, check boxes, radio buttons and icons: drawn here,
 * behaving as the stock procedures of their kind. */
#include "slate.h"

namespace slate {

namespace {

/* Outline of a button or icon: the accent, two pixels wide, when focused. */
void button_edge(BITMAP *bmp, DIALOG *d)
{
   if (d->flags & D_GOTFOCUS) {
      rect(bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, col(ACCENT));
      rect(bmp, d->x + 1, d->y + 1, d->x + d->w - 2, d->y + d->h - 2, col(ACCENT));
   }
   else
      rect(bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, col(BORDER));
}

/* Face of a button or icon: pressed while selected, unless disabled. */
int face(int flags)
{
   return col((flags & D_SELECTED) && !(flags & D_DISABLED) ? PRESSED : SURFACE);
}

/* The label of a check box or radio button, 20 pixels in, centred on cy. */
void side_label(BITMAP *bmp, DIALOG *d, int cy)
{
   if (d->dp)
      label(bmp, static_cast<const char *>(d->dp), d->x + 20, cy - text_height(font) / 2,
            text_colour(d->flags), FALSE);
}

} // namespace

/* A flat panel with a one-pixel outline.
 * Reads x, y, w, h. */
int d_slate_box_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      frame(gui_get_screen(), d->x, d->y, d->w, d->h, col(BACKGROUND), col(BORDER));
      return D_O_K;
   }
   return d_box_proc(msg, d, c);
}

/* The panel one pixel smaller, with a dark edge right and below.
 * Reads x, y, w, h. */
int d_slate_shadow_box_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      int x2 = d->x + d->w - 1, y2 = d->y + d->h - 1;
      frame(gui_bmp, d->x, d->y, d->w - 1, d->h - 1, col(BACKGROUND), col(BORDER));
      vline(gui_bmp, x2, d->y + 1, y2, col(SHADOW));
      hline(gui_bmp, d->x + 1, y2, x2, col(SHADOW));
      return D_O_K;
   }
   return d_shadow_box_proc(msg, d, c);
}

/* A flat button, darker-lit and its label shifted while pressed.
 * Reads x, y, w, h, flags (D_SELECTED, D_GOTFOCUS, D_DISABLED), dp (label or NULL). */
int d_slate_button_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      int shift = (d->flags & D_SELECTED) ? 1 : 0;
      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, face(d->flags));
      button_edge(gui_bmp, d);
      if (d->dp)
         label(gui_bmp, static_cast<const char *>(d->dp), d->x + d->w / 2 + shift,
               d->y + d->h / 2 - text_height(font) / 2 + shift, text_colour(d->flags), TRUE);
      return D_O_K;
   }
   return d_button_proc(msg, d, c);
}

/* Looks like the button; the callback is the interface's.
 * Reads what the button reads. */
int d_slate_push_proc(int msg, DIALOG *d, int c)
{
   return d_slate_button_proc(msg, d, c);
}

/* A 12 by 12 box, filled with the accent and ticked when selected, and a
 * label to its right.
 * Reads x, y, w, h, flags (D_SELECTED, D_GOTFOCUS, D_DISABLED), dp (label or NULL). */
int d_slate_check_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      int x = d->x + 3, cy = d->y + d->h / 2;
      bool disabled = d->flags & D_DISABLED;

      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, col(BACKGROUND));
      frame(gui_bmp, x, cy - 6, 12, 12, col(disabled ? BACKGROUND : FIELD),
            col(disabled ? SURFACE : BORDER));
      if (d->flags & D_SELECTED) {
         rectfill(gui_bmp, x + 2, cy - 4, x + 9, cy + 3, col(disabled ? BORDER : ACCENT));
         line(gui_bmp, x + 3, cy - 1, x + 5, cy + 1, col(FIELD));
         line(gui_bmp, x + 5, cy + 1, x + 8, cy - 3, col(FIELD));
      }
      if (d->flags & D_GOTFOCUS)
         rect(gui_bmp, x - 2, cy - 8, x + 13, cy + 7, col(ACCENT));
      side_label(gui_bmp, d, cy);
      return D_O_K;
   }
   return d_button_proc(msg, d, c);
}

/* A round button with an accent dot when selected, and a label to its right.
 * Reads x, y, w, h, flags (D_SELECTED, D_GOTFOCUS, D_DISABLED), dp (label or NULL); d1 is the stock group. */
int d_slate_radio_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      int cx = d->x + 9, cy = d->y + d->h / 2;
      bool disabled = d->flags & D_DISABLED;

      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, col(BACKGROUND));
      circlefill(gui_bmp, cx, cy, 6, col(disabled ? BACKGROUND : FIELD));
      circle(gui_bmp, cx, cy, 6, col(disabled ? SURFACE : BORDER));
      if (d->flags & D_SELECTED)
         circlefill(gui_bmp, cx, cy, 3, col(disabled ? BORDER : ACCENT));
      if (d->flags & D_GOTFOCUS)
         circle(gui_bmp, cx, cy, 8, col(ACCENT));
      side_label(gui_bmp, d, cy);
      return D_O_K;
   }
   return d_radio_proc(msg, d, c);
}

/* A picture scaled onto a flat button; dimmed when disabled.
 * Reads x, y, w, h, flags (D_SELECTED, D_GOTFOCUS, D_DISABLED), dp (BITMAP *, drawn masked; NULL draws the button only). */
int d_slate_icon_proc(int msg, DIALOG *d, int c)
{
   if (msg == MSG_DRAW) {
      BITMAP *gui_bmp = gui_get_screen();
      ClipTo clip(gui_bmp, d->x, d->y, d->w, d->h);
      int shift = (d->flags & D_SELECTED) ? 1 : 0;
      int x1 = d->x + 3, y1 = d->y + 3, x2 = d->x + d->w - 4, y2 = d->y + d->h - 4;

      rectfill(gui_bmp, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, face(d->flags));
      if (d->dp && x2 >= x1 && y2 >= y1)
         stretch_sprite(gui_bmp, static_cast<BITMAP *>(d->dp), x1 + shift, y1 + shift,
                        x2 - x1 + 1, y2 - y1 + 1);
      if (d->flags & D_DISABLED) {
         /* every other pixel in the face colour: a picture that looks greyed */
         for (int y = y1; y <= y2; y++)
            for (int x = x1 + ((y - y1) & 1); x <= x2; x += 2)
               putpixel(gui_bmp, x, y, col(SURFACE));
      }
      button_edge(gui_bmp, d);
      return D_O_K;
   }
   return d_icon_proc(msg, d, c);
}

} // namespace slate
