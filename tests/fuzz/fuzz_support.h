/* What both fuzz targets share: Allegro without a display, a screen to draw
 * on with the photon theme, and a folder on a memory file system for the
 * files that the tool reads and writes. */
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <allegro.h>
#include <cstddef>
#include <cstdint>
#include <string>

/* Starts everything once; returns the folder. */
const std::string &fuzz_folder();

/* Puts the bytes in the folder under the given name; returns the full name. */
std::string fuzz_file(const char *name, const uint8_t *data, size_t size);

/* the_dialog as the program starts */
void fuzz_fresh_dialog();

#endif
