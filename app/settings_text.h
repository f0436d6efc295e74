/* The text of setup.cfg before Allegro's configuration routines see it,
 * and the new text that a save writes. */
#ifndef SETTINGS_TEXT_H
#define SETTINGS_TEXT_H

#include <string>
#include <vector>

struct DIALOG;

/* The longest line with non-ASCII characters that is handed to Allegro.
 * Its line reader grows its 256-byte buffer too late for a multi-byte
 * character, which is then written past the end. */
constexpr size_t SAFE_WIDE_LINE = 250;

/* Whether c is a byte inside a UTF-8 character, not its first one. */
inline bool utf8_continuation(unsigned char c)
{
   return (c & 0xC0) == 0x80;
}

/* The file as Allegro's reader can take it without reading or writing out
 * of bounds: NUL bytes and the bytes of broken UTF-8 become '?', and so
 * does every multi-byte character of a line longer than SAFE_WIDE_LINE.
 * Every other byte, and every line break, stays as it was. */
std::string safe_for_allegro(const std::string &bytes);

/* One value that a save sets, as Allegro's set_config_string takes it. */
struct Setting {
   std::string section, key, text;
};

/* What a save sets, from the rows of the window (settings.cpp): each key
 * once, in the order save_cfg sets them, with the texts that Allegro's
 * writer makes of the values. */
std::vector<Setting> values_to_save(const DIALOG *d);

/* The sections and keys that load_cfg reads (settings.cpp), in its order,
 * without values. */
const std::vector<Setting> &tool_keys();

/* The lines of the file that Allegro's reader needs to find each of keys
 * (their text is not looked at) as the game finds it in the whole file:
 * the first line of each key in its section, under that section's header.
 * The game's reader, on raw bytes, takes a byte with n leading one bits
 * as a character of n bytes whatever follows, so a broken character near
 * a line's end swallows the line break after it; each line given is one
 * line as that reader finds it, in safe_for_allegro text.  Lines of other
 * keys and sections are left out: Allegro keeps each line it reads in
 * several blocks of memory, which for a file of millions of short lines
 * would be many times the file's size. */
std::string lines_allegro_needs(const std::string &bytes, const std::vector<Setting> &keys);

/* The file's bytes with the settings set in the order given, the way
 * Allegro's set_config_string finds a key (the first one of that name in a
 * section of that name, both without regard to case) and adds a missing
 * one (at the end of its section's first block of lines, or in a new
 * section at the end of the file).  Every other line keeps its exact
 * bytes, whatever they are; each line ends with CONFIG_LINE_END (platform_files.h), as
 * Allegro's writer ends it.  Unlike Allegro, a key added to a section
 * never runs past the next section's header, and a line of the tool's own
 * that would follow a line swallowing its line break (lines_allegro_needs)
 * gets empty lines before it until it starts a line for Allegro. */
std::string with_settings(const std::string &bytes, const std::vector<Setting> &settings);

#endif
