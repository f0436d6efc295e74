#include "allegro_internals.h"
#include <allegro/internal/aintern.h>

/* Allegro registers its loaders in a table that only its internal header
 * declares. */
datafile_object_loader allegro_datafile_loader(int type)
{
   for (const DATAFILE_TYPE *t = _datafile_type; t < _datafile_type + MAX_DATAFILE_TYPES; t++) {
      if (t->type == type && t->load)
         return t->load;
   }
   return nullptr;
}
