/* Reading setup.cfg and writing it back without losing it.
 *
 * Allegro's configuration routines still parse and format the file, but the
 * tool reads its bytes itself and hands Allegro a copy that its reader can
 * take safely (settings_text.h), and a new content replaces the file only
 * once it is complete on the disk. */
#ifndef SAFE_SAVE_H
#define SAFE_SAVE_H

#include <allegro.h>
#include <string>

/* Selects the settings file as Allegro's configuration.  A missing or
 * unreadable file gives an empty one.  Nothing is written back at
 * allegro_exit: only save_settings writes. */
void open_settings(const std::string &file);

/* save_cfg into the file's current content, then: a new file beside it,
 * flushed to the disk, renamed over it.  On failure the file is left as it
 * was and reason says why.  Leaves an empty configuration selected. */
bool save_settings(const std::string &file, DIALOG *d, std::string &reason);

/* Tells the user in the window, over the dialog that has just ended (drawn
 * again first: its rows may have drawn on it as they ended), and on
 * stderr, that the file was not saved; waits until the message is
 * dismissed (Enter, or its button). */
void tell_failed_save(DIALOG *ended, const std::string &file, const std::string &reason);

#endif
