/* The message in the window when the settings could not be saved. */
#ifndef SAVE_MESSAGE_H
#define SAVE_MESSAGE_H

#include <allegro.h>
#include <string>
#include <vector>

/* The message's rows: "The settings could not be saved to", the file and
 * its folder, the reason, and an OK button, in a box centred in the window.
 * A line too wide for the box is wrapped at its blanks; a folder too long
 * for a line of its own keeps its start and its end around "...".  The box
 * grows by the lines it needs beyond one for the file and one for the
 * reason. */
class SaveMessage {
public:
   SaveMessage(const std::string &file, const std::string &reason);
   SaveMessage(const SaveMessage &) = delete;
   SaveMessage &operator=(const SaveMessage &) = delete;

   DIALOG *dialog() { return rows.data(); }
   int ok_row() const { return ok; }
   /* the texts of the file's and the reason's lines, as the rows show them
    * ('&' written "&&") */
   const std::vector<std::string> &file_lines() const { return where; }
   const std::vector<std::string> &reason_lines() const { return why; }

   static constexpr int TEXT_WIDTH = 380;

private:
   std::vector<std::string> where, why;
   std::vector<DIALOG> rows;
   int ok = 0;
};

/* Tells the user in the window, over the dialog that has just ended (drawn
 * again first: its rows may have drawn on it as they ended), and on
 * stderr, that the file was not saved; waits until the message is
 * dismissed (Enter, or its button). */
void tell_failed_save(DIALOG *ended, const std::string &file, const std::string &reason);

#endif
