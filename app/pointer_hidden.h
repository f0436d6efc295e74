#ifndef POINTER_HIDDEN_H
#define POINTER_HIDDEN_H

#include <allegro.h>

/* Keeps the mouse pointer off an area while something is drawn there.  The
 * dialog engine hides it only over a row's own rectangle, and the picture,
 * the key names and the value texts are drawn outside theirs; a pointer
 * drawn by the library would otherwise put back a stale patch of screen
 * when it next moves.
 * Hiding and showing the pointer takes the library's timer lock, and its
 * timer thread holds that lock while it draws the pointer, which takes the
 * screen's lock.  The engine sends MSG_DRAW with the screen acquired, so in
 * a MSG_DRAW (in_draw) the screen is let go while the pointer is hidden and
 * shown again, as the engine does around a row's drawing: the two locks are
 * never taken in the other order, which could leave both threads waiting. */
class PointerHidden {
public:
   PointerHidden(int x, int y, int w, int h, bool in_draw) : in_draw(in_draw)
   {
      if (in_draw)
         release_screen();
      scare_mouse_area(x, y, w, h);
      if (in_draw)
         acquire_screen();
   }
   ~PointerHidden()
   {
      if (in_draw)
         release_screen();
      unscare_mouse();
      if (in_draw)
         acquire_screen();
   }
   PointerHidden(const PointerHidden &) = delete;
   PointerHidden &operator=(const PointerHidden &) = delete;

private:
   bool in_draw;
};

#endif
