/* Preloaded into the tool by a test: once the file named by
 * SIGNAL_IN_LOCK_ARM exists, the main thread raises SIGTERM right after it
 * takes each mutex it has not held since, so that the signal's handler runs
 * while the thread holds that lock (a handler that takes a lock the thread
 * holds never returns). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

static int (*real_lock)(pthread_mutex_t *);
static int armed;
static int raising;
static pthread_mutex_t *seen[512];
static int seen_count;

static int seen_before(pthread_mutex_t *m)
{
   for (int i = 0; i < seen_count; i++)
      if (seen[i] == m)
         return 1;
   if (seen_count < (int)(sizeof seen / sizeof seen[0]))
      seen[seen_count++] = m;
   return 0;
}

int pthread_mutex_lock(pthread_mutex_t *m)
{
   if (!real_lock)
      real_lock = (int (*)(pthread_mutex_t *))dlsym(RTLD_NEXT, "pthread_mutex_lock");
   int r = real_lock(m);
   /* only the main thread, only after the test armed it, and not again from
    * inside the handler it set off */
   if (r != 0 || gettid() != getpid() || raising)
      return r;
   if (!armed) {
      const char *arm = getenv("SIGNAL_IN_LOCK_ARM");
      armed = arm && access(arm, F_OK) == 0;
   }
   if (armed && !seen_before(m)) {
      raising = 1;
      raise(SIGTERM);
      raising = 0;
   }
   return r;
}
