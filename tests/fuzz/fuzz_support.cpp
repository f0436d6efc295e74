/*
 * Sets up Allegro once per process without a display, with a 32-bit 450x322 memory screen, the
 * photon theme and the key names, on the first call of fuzz_folder. Each fuzz run then gets its
 * input as a file in a per-process folder. Each run also gets the_dialog restored to the copy
 * taken right after setup.
 */
#include "fuzz_support.h"
#include "dialog_rows.h"
#include "key_names.h"
#include "window.h"
#include <zelk/photon/davuriv.h>
#include <zelk/zelk.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

DIALOG pristine[DIALOG_ROWS];

std::string start()
{
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      abort();
   set_filename_encoding(U_UTF8);
   set_color_depth(32);
   screen = create_bitmap(450, 322);
   if (!screen)
      abort();
   clear_to_color(screen, makecol(10, 200, 30));
   set_text_background(makecol(216, 216, 216));
   zelk_init(davuriv_theme);
   name_the_keys();
   memcpy(pristine, the_dialog, sizeof pristine);
   /* fsync costs nothing on a memory file system */
   std::error_code ec;
   // /dev/shm is tried first, then the system temporary folder. Names carry the pid and a counter,
   // and any error other than an existing name moves on to the next base.
   for (const fs::path &base : { fs::path("/dev/shm"), fs::temp_directory_path(ec) })
      for (int n = 0; n < 1000; n++) {
         fs::path dir = base / ("setup-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(n));
         if (fs::create_directory(dir, ec))
            return dir.string();
         if (ec)
            break;   /* not a place for it */
      }
   abort();
}

} // namespace

const std::string &fuzz_folder()
{
   // The function-local static makes start run exactly once, on first use.
   static const std::string folder = start();
   return folder;
}

std::string fuzz_file(const char *name, const uint8_t *data, size_t size)
{
   std::string file = fuzz_folder() + "/" + name;
   FILE *f = fopen(file.c_str(), "wb");
   // Zero-size input skips fwrite and leaves an empty file; any write or close failure aborts the
   // run.
   if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0)
      abort();
   return file;
}

void fuzz_fresh_dialog()
{
   fuzz_folder();
   memcpy(the_dialog, pristine, sizeof pristine);
}
