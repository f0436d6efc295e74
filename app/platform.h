/* The few things that differ between the systems the tool runs on:
 * platform_posix_x11.cpp and platform_windows.cpp, one of them chosen by
 * the build (app/CMakeLists.txt), with what they share in
 * platform_common.cpp.  Files: platform_files.h.  Names are UTF-8 on every system. */
#ifndef PLATFORM_H
#define PLATFORM_H

#include <memory>
#include <string>

/* The windowed graphics driver of this platform. */
int platform_windowed_driver(void);

/* Calls hook when the user asks the window manager to close the window.
 * The hook may run on the library's own thread. */
void platform_set_close_hook(void (*hook)(void));

/* Calls hook when the system asks the program to end (on POSIX: SIGTERM,
 * SIGINT, SIGHUP, SIGQUIT) instead of ending it at once.  The hook runs in a
 * signal handler, on any thread, while that thread may hold any lock: it may
 * only store lock-free atomics and call async-signal-safe functions such as
 * zelk_wake_dialog. */
void platform_on_stop_request(void (*hook)(void));
/* Has the system's stop signals call handler; for platform_on_stop_request. */
void platform_catch_stop_signals(void (*handler)(int));

/* Why the library may have found no system to run on, for the message
 * when it says nothing itself. */
const char *platform_no_system_reason(void);

/* Tells the user why the tool can't go on: on stderr, or in a message box
 * where a program has no console.  Call it before allegro_exit. */
void platform_report_failure(const std::string &text);

/* Has Allegro's file routines take the names the tool gives them. */
void platform_select_file_names(void);

/* The running program's full file name, whatever its length; false when
 * the system can't tell it whole. */
bool platform_executable_name(std::string &name);

/* Where the file name part of a path starts: after its last folder
 * separator (and on Windows after a drive, "C:"); 0 for a bare name. */
size_t platform_file_name_start(const std::string &path);

/* The longest file name that the system opens, in bytes. */
size_t platform_max_file_name(void);

/* While one lives, the calling thread reads and writes numbers with a dot,
 * as the C locale does, whatever locale the player's desktop has: the X
 * keyboard driver selects the desktop's locale for text input, which makes
 * the C library read "1.200000" as 1 and write "1,000000" under a
 * decimal-comma locale.  Nothing else of the locale changes, and no other
 * thread is affected. */
class NumbersWithDot {
public:
   NumbersWithDot();
   ~NumbersWithDot();
   NumbersWithDot(const NumbersWithDot &) = delete;
   NumbersWithDot &operator=(const NumbersWithDot &) = delete;
private:
   struct Saved;   /* the thread's locale before */
   std::unique_ptr<Saved> old;
};

#endif
