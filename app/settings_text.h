/* The text of setup.cfg before Allegro's configuration routines see it,
 * and the new text that a save writes. */
#ifndef SETTINGS_TEXT_H
#define SETTINGS_TEXT_H

#include <string>
#include <vector>

/* The longest line with non-ASCII characters that is handed to Allegro.
 * Its line reader grows its 256-byte buffer too late for a multi-byte
 * character, which is then written past the end. */
constexpr size_t SAFE_WIDE_LINE = 250;

/* The file as Allegro's reader can take it without reading or writing out
 * of bounds: NUL bytes and the bytes of broken UTF-8 become '?', and so
 * does every multi-byte character of a line longer than SAFE_WIDE_LINE.
 * Every other byte, and every line break, stays as it was. */
std::string safe_for_allegro(const std::string &bytes);

/* The lines that Allegro's reader finds in the raw bytes, as the game
 * reads the file, given to it safely: in those bytes a byte with n leading
 * one bits starts a character of n bytes whatever follows, so a broken
 * character near a line's end swallows the line break after it.  Each such
 * line becomes one line of safe_for_allegro text. */
std::string as_allegro_reads(const std::string &bytes);

/* One value that a save sets, as Allegro's set_config_string takes it. */
struct Setting {
   std::string section, key, text;
};

/* The file's bytes with the settings set in the order given, the way
 * Allegro's set_config_string finds a key (the first one of that name in a
 * section of that name, both without regard to case) and adds a missing
 * one (at the end of its section's first block of lines, or in a new
 * section at the end of the file).  Every other line keeps its exact
 * bytes, whatever they are; each line ends with CONFIG_LINE_END (platform_files.h), as
 * Allegro's writer ends it.  Unlike Allegro, a key added to a section
 * never runs past the next section's header, and a line of the tool's own
 * that would follow a line swallowing its line break (as_allegro_reads)
 * gets empty lines before it until it starts a line for Allegro. */
std::string with_settings(const std::string &bytes, const std::vector<Setting> &settings);

#endif
