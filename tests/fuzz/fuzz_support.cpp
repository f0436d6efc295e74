#include "fuzz_support.h"
#include "setup.h"
#include <zelk/photon/davuriv.h>
#include <zelk/zelk.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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
   std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/setup-fuzz-XXXXXX" : "/tmp/setup-fuzz-XXXXXX";
   if (!mkdtemp(tmpl.data()))
      abort();
   return tmpl;
}

} // namespace

const std::string &fuzz_folder()
{
   static const std::string folder = start();
   return folder;
}

std::string fuzz_file(const char *name, const uint8_t *data, size_t size)
{
   std::string file = fuzz_folder() + "/" + name;
   FILE *f = fopen(file.c_str(), "wb");
   if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0)
      abort();
   return file;
}

void fuzz_fresh_dialog()
{
   fuzz_folder();
   memcpy(the_dialog, pristine, sizeof pristine);
}
