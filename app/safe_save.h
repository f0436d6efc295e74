/* Reading setup.cfg and writing it back without losing it.
 *
 * The tool reads the file's bytes itself and hands Allegro's configuration
 * routines a copy that its reader can take safely (settings_text.h).  A
 * save changes only the lines of the tool's own keys; every other line
 * goes back with its exact bytes, and the new content replaces the file
 * only once it is complete on the disk. */
#ifndef SAFE_SAVE_H
#define SAFE_SAVE_H

#include <allegro.h>
#include <string>

/* Selects the settings file as Allegro's configuration.  A missing or
 * unreadable file gives an empty one.  Nothing is written back at
 * allegro_exit: only save_settings writes. */
void open_settings(const std::string &file);

/* The rows' values (values_to_save) into the file's current content, then:
 * a new file beside it, flushed to the disk, renamed over it (new files
 * that dead runs left there are removed first).  Where the folder takes no new file but the
 * file may be written, it is overwritten in place instead.  On failure the
 * file is left as it was and reason says why.  Leaves an empty
 * configuration selected. */
bool save_settings(const std::string &file, DIALOG *d, std::string &reason);

#endif
