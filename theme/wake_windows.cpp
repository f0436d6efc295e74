/* The dialog loop's wake-up on Windows: an auto-reset event.  SetEvent takes
 * no lock of ours, so the window's close button (on the library's own
 * thread) and a console's Ctrl+C (on a thread of its own) may wake the loop
 * at any time. */
#include "wake.h"
#include <atomic>
#include <windows.h>

namespace zelk {

namespace {

/* Never closed: a late wake-up must not signal a handle reused for
 * something else. */
std::atomic<HANDLE> event{ nullptr };

} // namespace

void wake_prepare()
{
   if (!event)
      event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

void wake_post()
{
   if (HANDLE e = event)
      SetEvent(e);
}

void wake_take()
{
   if (HANDLE e = event)
      ResetEvent(e);
}

bool wake_wait(int ms)
{
   HANDLE e = event;
   if (!e) {
      Sleep((DWORD)(ms < 0 ? unwoken_pass_ms : ms));
      return false;
   }
   return WaitForSingleObject(e, ms < 0 ? INFINITE : (DWORD)ms) == WAIT_OBJECT_0;
}

} // namespace zelk
