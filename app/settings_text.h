/* The text of setup.cfg before Allegro's configuration routines see it. */
#ifndef SETTINGS_TEXT_H
#define SETTINGS_TEXT_H

#include <string>

/* The longest line with non-ASCII characters that Allegro's line reader
 * takes safely: it grows its line buffer one byte too late, so a
 * multi-byte character that ends near 256 bytes is written past it. */
constexpr size_t SAFE_WIDE_LINE = 255;

/* The file as Allegro's reader can take it without reading or writing out
 * of bounds: NUL bytes and the bytes of broken UTF-8 become '?', and so
 * does every multi-byte character of a line longer than SAFE_WIDE_LINE.
 * Every other byte, and every line break, stays as it was. */
std::string safe_for_allegro(const std::string &bytes);

/* Allegro appends a key that a section lacks after the section's last line
 * before an empty line, which in a file without empty lines between its
 * sections is the end of some later section.  This puts an empty line
 * before the header that follows each of the tool's own sections where
 * there is none.  It also keeps every header a header through Allegro's
 * writer, which writes "[Net] text" as "[Net]text": such text becomes a
 * comment ("[Net] # text").  Every other line stays as it was.  Takes text
 * that safe_for_allegro gave. */
std::string separate_sections(const std::string &text);

#endif
