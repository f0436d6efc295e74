/* What the theme library needs from Allegro beyond its public interface,
 * in one place: allegro_internals.cpp, and show_drawing_x11.cpp or
 * show_drawing_at_tick.cpp, chosen by the build.  Built with
 * ZELK_ALLEGRO_INTERNALS (the default), they read Allegro's internal state
 * as Allegro's own do_dialog does; without it, plain fallbacks that use the
 * public interface only. */
#ifndef ZELK_ALLEGRO_INTERNALS_H
#define ZELK_ALLEGRO_INTERNALS_H

#include <allegro.h>

namespace zelk {

/* Where the mouse pointer is drawn before a dialog moves it to the GUI's
 * bitmap, and the graphics mode it was drawn in. */
struct mouse_place {
   BITMAP *bmp;
   int mode;
};
mouse_place platform_mouse_place();
/* Puts the pointer back where it was, unless the graphics mode changed
 * meanwhile (the bitmap is gone then). */
void platform_restore_mouse(const mouse_place &place);

/* Hands what was drawn to the display now rather than at the system's next
 * input tick.  Does nothing where drawing shows at once. */
void platform_show_drawing();

/* Allegro's own text box layout, the one d_textbox_proc uses: counts the
 * lines (draw 0) or draws them (draw 1). */
void draw_textbox(char *text, int *line_count, int draw, int offset, int wrap_words, int tab_size,
                  int x, int y, int w, int h, int disabled, int fore, int deselect, int disable);

} // namespace zelk

#endif
