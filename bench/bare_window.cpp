/* A bare Allegro program: it starts Allegro with the keyboard, the mouse and
 * the timer, opens the settings tool's 450 by 322 window at the desktop
 * depth with the same driver, and then sleeps until a key arrives, when it
 * paints a 16 by 16 patch at (200, 150) in another colour, the least an
 * Allegro program can do to answer a key.  It draws nothing else, so its
 * window shows what set_gfx_mode left there (black).  It runs until it is
 * killed.  The benchmark measures the tool's start-up, idle cost and memory
 * against this program, and its key latency against the patch's. */
#include <allegro.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

static std::mutex mutex;
static std::condition_variable key_arrived;
static int presses = 0;   /* under mutex */

/* Called on Allegro's input thread. */
static void on_key(int scancode)
{
   if (scancode & 0x80)
      return;   /* a release */
   {
      std::lock_guard<std::mutex> lock(mutex);
      presses++;
   }
   key_arrived.notify_one();
}

int main(void)
{
   if (allegro_init() != 0) {
      fprintf(stderr, "bare_window: %s\n", allegro_error);
      return 1;
   }
   install_keyboard();
   install_mouse();
   install_timer();
   set_color_depth(desktop_color_depth());
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 450, 322, 0, 0) != 0) {
      fprintf(stderr, "bare_window: cannot open the window: %s\n", allegro_error);
      allegro_exit();
      return 1;
   }
   const int colours[2] = { makecol(255, 255, 255), makecol(0, 0, 255) };
   keyboard_lowlevel_callback = on_key;
   int seen = 0;
   for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      key_arrived.wait_for(lock, std::chrono::seconds(1), [&] { return presses != seen; });
      if (presses == seen)
         continue;
      seen = presses;
      lock.unlock();
      rectfill(screen, 200, 150, 215, 165, colours[seen % 2]);
   }
}
END_OF_MAIN()
