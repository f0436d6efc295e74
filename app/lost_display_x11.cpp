/* The X11 display going away: Xlib's own handlers call exit(), whose
 * allegro_exit waits for Allegro's timer thread, which waits for the X lock
 * that the failing thread holds, so the program hung or crashed.  These
 * handlers end the program with _exit() instead.  A thread with a
 * connection of its own sees the window destroyed by another client, which
 * Allegro ignores. */
#include "lost_display.h"
#include <allegro.h>
/* Allegro's header for programs that use X11 themselves: _xwin.display, _xwin.window */
#include <xalleg.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const char *program_name = "program";
std::atomic<bool> held{ false };
std::atomic<bool> stopped{ false };
std::atomic<bool> ending{ false };
/* the watching thread's connection, kept here while the thread waits on it */
std::atomic<Display *> own_display{ nullptr };

[[noreturn]] void end(const char *why)
{
   if (ending.exchange(true)) {
      /* another thread is ending the program already */
      for (;;)
         pause();
   }
   /* a save under way is finished first, however long it takes: cut
    * short, a file written in place would be left half written */
   while (held)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
   char line[256];
   int n = snprintf(line, sizeof line, "%s: %s\n", program_name, why);
   if (n > 0 && write(STDERR_FILENO, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1) < 0) {
      /* nowhere to tell it */
   }
   _exit(1);
}

int on_io_error(Display *)
{
   end("lost the connection to the X display");
}

int on_error(Display *, XErrorEvent *e)
{
   /* the program is closing its window: the watcher may still be
    * looking at it */
   if (stopped)
      return 0;
   char why[96];
   snprintf(why, sizeof why, "the X display refused a request (error %d); the window is gone", e->error_code);
   end(why);
}

/* Waits on a connection of its own for the window's end.  The connection
 * is opened here, so that the first frame does not wait for it. */
void watch_window(std::string display_name, Window window)
{
   if (stopped)
      return;
   Display *own = XOpenDisplay(display_name.c_str());
   if (!own)
      return;
   own_display = own;
   XSelectInput(own, window, StructureNotifyMask);
   XSync(own, False);
   for (;;) {
      XEvent e;
      XNextEvent(own, &e);
      if (e.type == DestroyNotify && e.xdestroywindow.window == window) {
         if (!stopped)
            end("the window was closed by another program");
         /* the program closed it */
         XCloseDisplay(own);
         return;
      }
   }
}

} // namespace

void lost_display_watch(const char *program)
{
   program_name = program;
   if (!system_driver || system_driver->id != SYSTEM_XWINDOWS || !_xwin.display)
      return;
   XSetIOErrorHandler(on_io_error);
   XSetErrorHandler(on_error);
   if (_xwin.window)
      std::thread(watch_window, std::string(DisplayString(_xwin.display)), _xwin.window).detach();
}

void lost_display_hold(bool hold)
{
   held = hold;
   /* An end that began before the hold saw no hold and goes on: nothing
    * may start then.  (Each side sets its flag before it looks at the
    * other's, so at least one of them sees the other.) */
   if (hold && ending) {
      held = false;
      for (;;)
         pause();
   }
}

void lost_display_stop(void)
{
   stopped = true;
}
