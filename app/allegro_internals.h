/* What the tool needs from Allegro beyond its public interface, in one
 * place (allegro_internals.cpp). */
#ifndef ALLEGRO_INTERNALS_H
#define ALLEGRO_INTERNALS_H

#include <allegro.h>

/* The loader that load_datafile uses for objects of a type; nullptr when
 * Allegro has none. */
typedef void *(*datafile_object_loader)(PACKFILE *f, long size);
datafile_object_loader allegro_datafile_loader(int type);

#endif
