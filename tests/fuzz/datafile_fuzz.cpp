/* Arbitrary bytes as setup.dat: checked, loaded when the check passes, and
 * drawn on the start page. */
#include "datafile_check.h"
#include "fuzz_support.h"
#include "dialog_rows.h"
#include "window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   fuzz_fresh_dialog();
   std::string file = fuzz_file("setup.dat", data, size);
   datas = load_checked_datafile(file);
   object_message(&the_dialog[ROW_PICTURE], MSG_DRAW, 0);
   if (datas)
      unload_datafile(datas);
   datas = nullptr;
   return 0;
}
