/* The three pages: their rows' callbacks, and what they share. */
#ifndef PAGES_H
#define PAGES_H

#include <allegro.h>
#include <algorithm>
#include <string>

/* The tabs' push callbacks */
int graphics_screen(DIALOG *d);
int sound_screen(DIALOG *d);
int control_screen(DIALOG *d);

/* The sliders' callbacks */
int gfx_slider_1(void *dp3, int d2);
int gfx_slider_2(void *dp3, int d2);
int gfx_slider_3(void *dp3, int d2);
int gfx_slider_4(void *dp3, int d2);
int snd_slider(void *dp3, int d2);

/* The control page: a key button's callback, the key chooser and the key
 * names beside the buttons */
int get_button(DIALOG *d);
int choose_key_proc(int msg, DIALOG *d, int c);
int ctl_text_proc(int msg, DIALOG *d, int c);
extern signed char choosed_key;

/* Shows rows first..last, hides the other pages' rows and, for good, the
 * start picture.  Returns D_REDRAW for the tab's push callback. */
int show_page(int first, int last);

/* A value text right of a slider, ending at x = 430 with the slider's top
 * edge y, in the theme's text colour on the opaque text background.  Left
 * of it, the field as wide as the slider's widest text is painted
 * background: a slider may jump (Home, End, a click, a drag), and no
 * character of an older, longer text may stay beside the new one. */
void draw_value_text(const char *text, int y, int widest);

/* Draws the text of position d2 of a slider whose texts, for positions 0
 * to last, text_of gives. */
template <typename TextOf>
void draw_slider_value(TextOf text_of, int last, int d2, int y)
{
   int widest = 0;
   for (int p = 0; p <= last; p++)
      widest = std::max(widest, text_length(font, text_of(p).c_str()));
   draw_value_text(text_of(d2).c_str(), y, widest);
}

#endif
