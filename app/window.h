/* The tool's entry and main window (window.cpp): the program's folder,
 * the start picture, the close button and the ways the tool ends. */
#ifndef WINDOW_H
#define WINDOW_H

#include <allegro.h>
#include <atomic>
#include <string>

extern std::string path;
extern DATAFILE *datas;

/* Set by the window's close button, possibly from the library's own thread. */
extern std::atomic<int> command;
extern std::atomic<int> close_dlg;

/* false when the system can't tell the program's folder whole */
bool get_path(void);
void close_prg(void);
/* Set when the system asks the tool to end: the tool leaves as through the
 * close button, also from the key chooser, the failed-save message or the
 * middle of a drag. */
extern std::atomic<int> stop_requested;
void stop_prg(void);
/* Makes every loop that tracks a held mouse button end once a stop is
 * requested. */
void end_drags_on_stop(void);
int close_proc(int msg, DIALOG *d, int c);
int bitmap_proc(int msg, DIALOG *d, int c);

/* The background of the tool's own texts: Allegro's text mode. */
int current_text_background(void);
void set_text_background(int color);

#endif
