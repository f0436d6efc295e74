/* setup.dat: only its first object, the start picture, is read, checked
 * and loaded.  Allegro's load_datafile is not used: it loads every object
 * of the file, crashes on some damaged files (it frees the objects twice
 * when one fails to load) and trusts every count and size it reads. */
#ifndef DATAFILE_CHECK_H
#define DATAFILE_CHECK_H

#include <allegro.h>
#include <string>

/* True when the file's first object is a bitmap that Allegro's bitmap
 * loader can load: a packfile (packed or not) holding a data file whose
 * first object is a bitmap, with its properties and size within the file,
 * unpacking to its size if it was packed on its own, holding exactly its
 * pixels.  The objects after it, and whatever follows them, are never
 * loaded and so never looked at.  Otherwise reason says what is wrong. */
bool datafile_is_safe(const std::string &file, std::string &reason);

/* The file read once, its first object checked as datafile_is_safe does
 * and loaded alone by Allegro's bitmap loader: a data file of that one
 * bitmap, which unload_datafile frees.  NULL otherwise, with the reason on
 * stderr. */
DATAFILE *load_checked_datafile(const std::string &file);

#endif
