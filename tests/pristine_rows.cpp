#include "pristine_rows.h"
#include "dialog_rows.h"
#include <cstring>

namespace {

/* Copied before main, while no test has touched the rows yet. */
struct PristineRows {
   DIALOG rows[DIALOG_ROWS];
   PristineRows() { memcpy(rows, the_dialog, sizeof rows); }
} pristine_rows;

} // namespace

void restore_the_dialog()
{
   memcpy(the_dialog, pristine_rows.rows, sizeof the_dialog);
}
