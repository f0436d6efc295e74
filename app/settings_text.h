/* The text of setup.cfg before Allegro's configuration routines see it. */
#ifndef SETTINGS_TEXT_H
#define SETTINGS_TEXT_H

#include <string>

/* The longest line with non-ASCII characters that is handed to Allegro.
 * Its line reader grows its 256-byte buffer too late for a multi-byte
 * character, which is then written past the end.  The margin covers what
 * a line may grow by: " #" from separate_sections, or the " = " that
 * Allegro's writer puts in place of a single '='. */
constexpr size_t SAFE_WIDE_LINE = 250;

/* The file as Allegro's reader can take it without reading or writing out
 * of bounds: NUL bytes and the bytes of broken UTF-8 become '?', and so
 * does every multi-byte character of a line longer than SAFE_WIDE_LINE.
 * Every other byte, and every line break, stays as it was. */
std::string safe_for_allegro(const std::string &bytes);

/* Allegro appends a key that a section lacks after the section's last line
 * before an empty line, which in a file without empty lines between its
 * sections is the end of some later section.  This puts an empty line
 * before the header that follows each of the tool's own sections where
 * there is none, and where a section Allegro adds at the end would
 * follow a line of such a section without one.  Allegro's writer also
 * joins a name that starts with '[' to its value ("[Net] text" becomes
 * "[Net]text", "[a = b]" becomes "[ab]", a new header): there the value
 * becomes a comment ("[Net] # text"), so that the line reads the same
 * after the writer.  Every other line stays as it was.  Takes text that
 * safe_for_allegro gave. */
std::string separate_sections(const std::string &text);

#endif
