/* The dialog loop's wake-up on POSIX systems: a byte in a pipe that the loop
 * polls.  A write is async-signal-safe, so a signal handler may wake the
 * loop while the loop's thread is anywhere, holding any lock. */
#include "wake.h"
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zelk {

namespace {

/* Never closed: a late signal must not write to a descriptor reused for
 * something else. */
std::atomic<int> read_fd{ -1 };
std::atomic<int> write_fd{ -1 };
/* a byte is in the pipe or about to be: the next wake-ups write none */
std::atomic<bool> pending{ false };
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "used from a signal handler");

void drain()
{
   char buf[64];
   /* cleared first: a wake-up after it writes anew, one before it is in
    * the pipe and read now */
   pending = false;
   while (read(read_fd, buf, sizeof buf) > 0)
      ;
}

} // namespace

void wake_prepare()
{
   if (read_fd >= 0)
      return;
   int fds[2];
   if (pipe(fds) != 0)
      return;   /* the loop then looks at its idle pace */
   for (int fd : fds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
   }
   read_fd = fds[0];
   write_fd = fds[1];
}

void wake_post()
{
   int fd = write_fd;
   if (fd < 0 || pending.exchange(true))
      return;
   int saved = errno;   /* a signal handler leaves errno as it found it */
   char c = 0;
   if (write(fd, &c, 1) < 0) {
      /* a full pipe wakes the loop anyway */
   }
   errno = saved;
}

void wake_take()
{
   if (read_fd >= 0)
      drain();
}

bool wake_wait(int ms)
{
   struct pollfd p = { read_fd, POLLIN, 0 };
   if (p.fd < 0) {
      poll(nullptr, 0, ms < 0 ? unwoken_pass_ms : ms);
      return false;
   }
   if (poll(&p, 1, ms) <= 0)
      return false;   /* timed out, or a signal: the pass comes now anyway */
   drain();
   return true;
}

} // namespace zelk
