#include "save_message.h"
#include "safe_save.h"
#include "settings_text.h"
#include "setup.h"
#include <zelk/zelk.h>
#include <cstdio>

namespace {

std::string base_name(const std::string &file)
{
   size_t slash = file.find_last_of('/');
   return slash == std::string::npos ? file : file.substr(slash + 1);
}

/* A text for one line of the message: bytes the font can't show become
 * '?', '&' is shown as itself, and a text too wide keeps its end. */
std::string shown(const std::string &text, int width)
{
   std::string s;
   for (char c : safe_for_allegro(text)) {
      if ((unsigned char)c < 0x20)
         s += '?';
      else if (c == '&')
         s += "&&";
      else
         s += c;
   }
   if (gui_strlen(s.c_str()) <= width)
      return s;
   for (;;) {
      /* drop one character from the front, but never half of one */
      size_t cut = 1;
      while (cut < s.size() && ((unsigned char)s[cut] & 0xC0) == 0x80)
         cut++;
      if (s.compare(0, 2, "&&") == 0)
         cut = 2;
      s.erase(0, cut);
      std::string t = "..." + s;
      if (s.empty() || gui_strlen(t.c_str()) <= width)
         return t;
   }
}

} // namespace

void tell_failed_save(DIALOG *ended, const std::string &file, const std::string &reason)
{
   fprintf(stderr, "setup: the settings were not saved to %s: %s\n", file.c_str(), reason.c_str());

   constexpr int TEXT_WIDTH = 380;
   std::string name = shown(base_name(file) + " in " + folder_of(file), TEXT_WIDTH);
   std::string why = shown(reason, TEXT_WIDTH);
   DIALOG message[] = {
      { d_zelk_box_proc, 25, 100, 400, 122, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
      { d_ctext_proc, 25, 114, 400, 0, 0, -1, 0, 0, 0, 0, (void *)"The settings could not be saved to", nullptr, nullptr },
      { d_ctext_proc, 25, 132, 400, 0, 0, -1, 0, 0, 0, 0, (void *)name.c_str(), nullptr, nullptr },
      { d_ctext_proc, 25, 154, 400, 0, 0, -1, 0, 0, 0, 0, (void *)why.c_str(), nullptr, nullptr },
      { d_zelk_button_proc, 175, 186, 100, 22, 0, 0, 13, D_EXIT, 0, 0, (void *)"OK", nullptr, nullptr },
      /* the window's close button or a request to end closes it too */
      { close_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
      { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   };
   int focus;
   dialog_message(ended, MSG_DRAW, 0, &focus);
   zelk_do_dialog(message, 4);
}
