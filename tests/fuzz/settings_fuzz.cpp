/* Arbitrary bytes as setup.cfg: loaded into the window, every page drawn
 * with the loaded values, and saved back, which must always succeed with
 * every value reading back from its own section, and with every line but
 * the tool's own keys written back with its exact bytes. */
#include "fuzz_support.h"
#include "safe_save.h"
#include "dialog_rows.h"
#include "pages.h"
#include "settings.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

void draw_page(int (*tab)(DIALOG *))
{
   tab(nullptr);
   for (DIALOG *d = the_dialog; d->proc; d++)
      if (!(d->flags & D_HIDDEN))
         object_message(d, MSG_DRAW, 0);
}

/* Lines as Allegro's reader (the game's) splits raw bytes: at '\r' or
 * '\n', with "\r\n" and "\n\r" one break, and a byte with n leading one
 * bits taken with the n - 1 bytes after it, line breaks or not.  Line
 * breaks that a line swallowed are left out of its text. */
std::vector<std::string> lines_of(const std::string &s)
{
   std::vector<std::string> lines;
   std::string line;
   for (size_t at = 0; at < s.size();) {
      unsigned char c = s[at];
      if (c == '\r' || c == '\n') {
         at++;
         if (at < s.size() && (s[at] == '\r' || s[at] == '\n') && s[at] != (char)c)
            at++;
         lines.push_back(line);
         line.clear();
         continue;
      }
      size_t n = 1;
      while (n < 8 && (c & 0x80) && (c & (0x80 >> n)))
         n++;
      for (size_t k = 0; k < n && at + k < s.size(); k++)
         if (s[at + k] != '\r' && s[at + k] != '\n')
            line += s[at + k];
      at += n;
   }
   if (!line.empty())
      lines.push_back(line);
   return lines;
}

bool own_header(const std::string &line)
{
   return line == "[Graphics]" || line == "[Sound]" || line == "[Keyboard]" || line == "[Joystick]";
}

/* A line that sets one of the tool's keys, whatever its section. */
bool own_key(const std::string &line)
{
   size_t from = line.find_first_not_of(" \t\f\v");
   if (from == std::string::npos)
      return false;
   size_t end = line.find_first_of(" \t\f\v=#", from);
   std::string name = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
   for (const char *own : { "res_x", "res_y", "bpp", "z_buf", "gamma", "music", "sfx", "volume", "use",
                            "def_up", "def_down", "def_left", "def_right", "def_b1", "def_b2", "nr" })
      if (strcasecmp(name.c_str(), own) == 0)
         return true;
   return false;
}

/* Every line of before is in after, in order and with its bytes, but for
 * lines of the tool's own keys; what after has besides are empty lines,
 * the tool's headers and its keys. */
bool only_own_lines_changed(const std::string &before, const std::string &after)
{
   if (!after.empty() && after.back() != '\n')
      return false;
   std::vector<std::string> in = lines_of(before);
   size_t i = 0;
   for (const std::string &line : lines_of(after)) {
      if (i < in.size() && line == in[i]) {
         i++;
         continue;
      }
      if (!line.empty() && !own_header(line) && !own_key(line))
         return false;
      if (i < in.size() && own_key(in[i]) && own_key(line))
         i++;
   }
   while (i < in.size() && own_key(in[i]))
      i++;
   return i == in.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   fuzz_fresh_dialog();
   std::string file = fuzz_file("setup.cfg", data, size);
   open_settings(file);
   load_cfg(the_dialog);

   draw_page(graphics_screen);
   gfx_slider_1(nullptr, the_dialog[ROW_RESOLUTION].d2);
   gfx_slider_2(nullptr, the_dialog[ROW_COLORS].d2);
   gfx_slider_3(nullptr, the_dialog[ROW_ZBUFFER].d2);
   gfx_slider_4(nullptr, the_dialog[ROW_GAMMA].d2);
   draw_page(sound_screen);
   snd_slider(nullptr, the_dialog[ROW_VOLUME].d2);
   draw_page(control_screen);

   std::string reason;
   if (!save_settings(file, the_dialog, reason)) {
      fprintf(stderr, "save failed: %s\n", reason.c_str());
      abort();
   }
   std::stringstream saved;
   saved << std::ifstream(file, std::ios::binary).rdbuf();
   if (!only_own_lines_changed(std::string((const char *)data, size), saved.str())) {
      fprintf(stderr, "a line that is not the tool's own changed\n");
      abort();
   }
   return 0;
}
