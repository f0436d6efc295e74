/* A program whose display goes away ends at once, with one line on stderr
 * and status 1, instead of hanging or crashing in the library's shut-down.
 *
 * Under X11 that is the connection to the X server lost (the server killed
 * or gone) and the program's window destroyed by another client; on other
 * systems these functions do nothing.  Nothing is written on the way out:
 * the program ends where it is, without its exit handlers. */
#ifndef LOST_DISPLAY_H
#define LOST_DISPLAY_H

/* Starts watching, once the program's window is open; program names the
 * program in the message. */
void lost_display_watch(const char *program);

/* While held, an end waits until it is released, however long that takes:
 * for a save under way, which must not be cut short.  Taking the hold
 * while the program is already ending waits for that end instead. */
void lost_display_hold(bool hold);

/* Stops watching for the window's end, before the program closes its
 * window itself. */
void lost_display_stop(void);

#endif
