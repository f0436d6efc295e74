#include "save_message.h"
#include "file_name.h"
#include "settings_text.h"
#include "window.h"
#include <zelk/zelk.h>
#include <cstdio>

namespace {

constexpr int WIDTH = SaveMessage::TEXT_WIDTH;

/* One character as a line of the message shows it, and its width: bytes
 * the font can't show become '?', and '&' is written "&&" for the GUI's
 * text routines, which would take it for a shortcut mark. */
struct Glyph {
   std::string text;
   int width;
   bool blank() const { return text == " "; }
};
using Glyphs = std::vector<Glyph>;

Glyphs glyphs_of(const std::string &text)
{
   Glyphs out;
   std::string s = safe_for_allegro(text);
   for (size_t i = 0; i < s.size();) {
      size_t n = 1;
      while (i + n < s.size() && utf8_continuation(s[i + n]))
         n++;
      std::string g = s.substr(i, n);
      if ((unsigned char)g[0] < 0x20)
         g.assign(1, '?');
      else if (g == "&")
         g.assign(2, '&');
      out.push_back({ g, gui_strlen(g.c_str()) });
      i += n;
   }
   return out;
}

std::string text_of(const Glyphs &g)
{
   std::string s;
   for (const Glyph &c : g)
      s += c.text;
   return s;
}

int width_of(const Glyphs &g)
{
   int w = 0;
   for (const Glyph &c : g)
      w += c.width;
   return w;
}

/* Lines no wider than the message, broken at blanks; a word wider than a
 * line is broken where the line is full. */
std::vector<Glyphs> wrapped(const Glyphs &g)
{
   std::vector<Glyphs> lines;
   size_t i = 0;
   for (;;) {
      while (i < g.size() && g[i].blank())
         i++;
      if (i == g.size())
         break;
      size_t end = i, last_blank = 0;
      int w = 0;
      while (end < g.size() && w + g[end].width <= WIDTH) {
         if (g[end].blank())
            last_blank = end;
         w += g[end].width;
         end++;
      }
      if (end < g.size() && !g[end].blank() && last_blank > i)
         end = last_blank;
      if (end == i)
         end = i + 1;   /* a character wider than a line */
      size_t last = end;
      while (last > i && g[last - 1].blank())
         last--;
      lines.emplace_back(g.begin() + (long)i, g.begin() + (long)last);
      i = end;
   }
   if (lines.empty())
      lines.emplace_back();
   return lines;
}

/* The text in one line: if it is too wide, its start and its end, as much
 * of each as fits, around "...". */
std::string shortened(const Glyphs &g)
{
   if (width_of(g) <= WIDTH)
      return text_of(g);
   int w = gui_strlen("...");
   size_t head = 0, tail = 0;
   for (bool from_end = true, stuck = false;; from_end = !from_end) {
      size_t next = from_end ? g.size() - 1 - tail : head;
      if (head + tail < g.size() && w + g[next].width <= WIDTH) {
         w += g[next].width;
         (from_end ? tail : head)++;
         stuck = false;
      }
      else if (stuck)
         break;
      else
         stuck = true;
   }
   return text_of(Glyphs(g.begin(), g.begin() + (long)head)) + "..." +
          text_of(Glyphs(g.end() - (long)tail, g.end()));
}

/* The box grows by a line's height for each line beyond two, up to what
 * the 322 pixels of the window hold; a reason longer than that ends in
 * "...". */
constexpr int LINE_STEP = 12, MAX_LINES = 17;

} // namespace

SaveMessage::SaveMessage(const std::string &file, const std::string &reason)
{
   std::string name = base_name(file), folder = folder_of(file);
   Glyphs whole = glyphs_of(name + " in " + folder);
   if (width_of(whole) <= WIDTH)
      where.push_back(text_of(whole));
   else
      where = { shortened(glyphs_of(name + " in")), shortened(glyphs_of(folder)) };

   std::vector<Glyphs> lines = wrapped(glyphs_of(reason));
   size_t room = MAX_LINES - where.size();
   if (lines.size() > room) {
      lines.resize(room);
      Glyphs &last = lines.back();
      while (!last.empty() && width_of(last) + gui_strlen("...") > WIDTH)
         last.pop_back();
      last.push_back({ "...", gui_strlen("...") });
   }
   for (const Glyphs &line : lines)
      why.push_back(text_of(line));

   /* one line for the file and one for the reason fit the box as it was
    * first drawn: 400 by 122 at (25, 100), centred in the window */
   int extra = (int)(where.size() + why.size()) - 2;
   int h = 122 + LINE_STEP * extra;
   int top = 161 - h / 2;
   auto text_row = [](int y, const std::string &text) {
      return DIALOG{ d_ctext_proc, 25, y, 400, 0, zelk_fg_color, -1, 0, 0, 0, 0, (void *)text.c_str(), nullptr, nullptr };
   };
   rows.push_back({ d_zelk_box_proc, 25, top, 400, h, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr });
   rows.push_back({ d_ctext_proc, 25, top + 14, 400, 0, zelk_fg_color, -1, 0, 0, 0, 0, (void *)"The settings could not be saved to",
                    nullptr, nullptr });
   int y = top + 32;
   for (const std::string &line : where) {
      rows.push_back(text_row(y, line));
      y += LINE_STEP;
   }
   y += 22 - LINE_STEP;
   for (const std::string &line : why) {
      rows.push_back(text_row(y, line));
      y += LINE_STEP;
   }
   ok = (int)rows.size();
   rows.push_back({ d_zelk_button_proc, 175, y - LINE_STEP + 32, 100, 22, 0, 0, 13, D_EXIT, 0, 0, (void *)"OK", nullptr,
                    nullptr });
   /* the window's close button or a request to end closes it too */
   rows.push_back({ close_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr });
   rows.push_back({ nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr });
}

void tell_failed_save(DIALOG *ended, const std::string &file, const std::string &reason)
{
   fprintf(stderr, "setup: the settings were not saved to %s: %s\n", file.c_str(), reason.c_str());

   SaveMessage message(file, reason);
   int focus;
   dialog_message(ended, MSG_DRAW, 0, &focus);
   zelk_do_dialog(message.dialog(), message.ok_row());
}
