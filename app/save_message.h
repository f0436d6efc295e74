/* The message in the window when the settings could not be saved. */
#ifndef SAVE_MESSAGE_H
#define SAVE_MESSAGE_H

#include <allegro.h>
#include <string>

/* Tells the user in the window, over the dialog that has just ended (drawn
 * again first: its rows may have drawn on it as they ended), and on
 * stderr, that the file was not saved; waits until the message is
 * dismissed (Enter, or its button). */
void tell_failed_save(DIALOG *ended, const std::string &file, const std::string &reason);

#endif
