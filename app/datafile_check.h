/* setup.dat: looked at before Allegro's load_datafile, which crashes on
 * some damaged files (it frees the objects twice when one fails to load,
 * and trusts every count and size it reads). */
#ifndef DATAFILE_CHECK_H
#define DATAFILE_CHECK_H

#include <allegro.h>
#include <string>

/* True when load_datafile can load the file whole: a packfile (packed or
 * not) holding a data file whose object and property sizes all lie within
 * it, whose objects packed on their own unpack to their size, whose
 * bitmaps hold exactly their pixels, and whose objects are bitmaps or
 * plain data (the other types' loaders are not trusted).  Otherwise
 * reason says what is wrong. */
bool datafile_is_safe(const std::string &file, std::string &reason);

/* load_datafile of a file that datafile_is_safe accepts; NULL otherwise,
 * with the reason on stderr. */
DATAFILE *load_checked_datafile(const std::string &file);

#endif
