/* The dialog loop's wake-up: a call from any thread, or from a signal
 * handler, makes a waiting loop run its next pass.  One file per system,
 * chosen by the build: wake_posix.cpp (a pipe) and wake_windows.cpp (an
 * event). */
#ifndef ZELK_WAKE_H
#define ZELK_WAKE_H

namespace zelk {

/* Makes ready what wake_post writes to; called by the loop before it
 * waits.  A wake_post before the first call is lost, and is not needed:
 * the loop's first pass comes anyway. */
void wake_prepare();

/* Wakes the loop.  Async-signal-safe: takes no lock and allocates nothing. */
void wake_post();

/* Forgets the wake-ups posted so far. */
void wake_take();

/* Sleeps until a wake-up or ms passed (ms < 0: no time limit); true when
 * woken. */
bool wake_wait(int ms);

/* Without a wake-up to wait on (wake_prepare failed) nothing would end a
 * wait without a time limit: the loop then passes at this pace. */
constexpr int unwoken_pass_ms = 100;

} // namespace zelk

#endif
