/* The user's finger on the fake mouse, for clicks through the dialog engine.
 *
 * The stock procedures track a held mouse button in a loop that broadcasts
 * MSG_IDLE to the dialog until the button is let go.  A dialog that ends
 * with Finger::row() gets one scripted step of the finger at each of those
 * messages: look at the screen (the observer), then move and/or let go.
 */
#ifndef FINGER_H
#define FINGER_H

#include "headless.h"
#include <deque>
#include <functional>

struct Finger {
   struct Step {
      int x, y, b;
   };
   static inline std::deque<Step> steps;
   static inline std::function<void()> observer;
   static inline int idles_held = 0;   /* MSG_IDLE seen while pressed */

   static void reset()
   {
      steps.clear();
      observer = nullptr;
      idles_held = 0;
      FakeMouse::b = 0;
   }

   /* Puts the pointer at (x, y), lets one pass of the dialog notice it, then
    * presses; the next pass delivers the click, and the steps run inside it.
    * With no steps the button is let go at the first MSG_IDLE. */
   static void click(DialogRun &run, int x, int y)
   {
      FakeMouse::move(x, y);
      FakeMouse::b = 0;
      run.pass();
      FakeMouse::b = 1;
      run.pass();
      FakeMouse::b = 0;   /* in case no tracking loop ran */
   }

   static int proc(int msg, DIALOG *, int)
   {
      if (msg == MSG_IDLE && FakeMouse::b) {
         idles_held++;
         if (observer)
            observer();
         if (steps.empty()) {
            FakeMouse::b = 0;
         }
         else {
            Step s = steps.front();
            steps.pop_front();
            FakeMouse::move(s.x, s.y);
            FakeMouse::b = s.b;
         }
      }
      return D_O_K;
   }

   /* A row of no size: never under the pointer, never focused. */
   static DIALOG row() { return { proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr }; }
};

/* A fixture whose tests start and end with the finger lifted, the pointer
 * away from every row and no key waiting. */
template <class Base>
class WithFinger : public Base {
protected:
   void SetUp() override
   {
      Base::SetUp();
      lift();
   }
   void TearDown() override
   {
      lift();
      Base::TearDown();
   }
   static void lift()
   {
      Finger::reset();
      FakeMouse::move(-1, -1);
      clear_keybuf();
   }
};

#endif
