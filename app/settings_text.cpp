#include "settings_text.h"
#include "platform_files.h"
#include <allegro.h>
#include <algorithm>
#include <string_view>
#include <vector>

namespace {

/* A line of the file: it ends at '\r' or '\n', and "\r\n" or "\n\r" is
 * one line break. */
struct Line {
   size_t start, end;   /* the text, without its line break */
   size_t next;         /* where the next line starts */
};

std::vector<Line> split_lines(const std::string &s)
{
   std::vector<Line> lines;
   size_t start = 0;
   while (start < s.size()) {
      size_t end = s.find_first_of("\r\n", start);
      if (end == std::string::npos) {
         lines.push_back({ start, s.size(), s.size() });
         break;
      }
      size_t next = end + 1;
      if (next < s.size() && (s[next] == '\r' || s[next] == '\n') && s[next] != s[end])
         next++;
      lines.push_back({ start, end, next });
      start = next;
   }
   return lines;
}

/* The end of the text of the line that starts at pos for Allegro's reader
 * on raw bytes, with next set to the start of the next line; npos when the
 * bytes end before a line break does. */
size_t allegro_line_end(const std::string &s, size_t pos, size_t &next)
{
   while (pos < s.size()) {
      unsigned char c = s[pos];
      if (c == '\r' || c == '\n') {
         next = pos + 1;
         if (next < s.size() && (s[next] == '\r' || s[next] == '\n') && s[next] != (char)c)
            next++;
         return pos;
      }
      size_t width = 1;
      while (width < 8 && (c & 0x80) && (c & (0x80 >> width)))
         width++;
      pos += width;
   }
   next = s.size();
   return std::string::npos;
}

/* A line's text for Allegro's reader: line breaks it swallowed become '?'. */
std::string safe_line(const std::string &s, const Line &line)
{
   std::string text = s.substr(line.start, line.end - line.start);
   for (char &c : text)
      if (c == '\r' || c == '\n')
         c = '?';
   return safe_for_allegro(text);
}

/* Length of the well-formed UTF-8 sequence at s[i] (shortest form, no
 * surrogates, at most U+10FFFF), or 0 when there is none. */
size_t utf8_length(const std::string &s, size_t i, size_t end)
{
   unsigned char c = s[i];
   size_t n;
   unsigned char lo = 0x80, hi = 0xBF;   /* range of the second byte */
   if (c >= 0xC2 && c <= 0xDF)
      n = 2;
   else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0)
         lo = 0xA0;
      if (c == 0xED)
         hi = 0x9F;
   }
   else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0)
         lo = 0x90;
      if (c == 0xF4)
         hi = 0x8F;
   }
   else
      return 0;
   if (end - i < n)
      return 0;
   unsigned char second = s[i + 1];
   if (second < lo || second > hi)
      return 0;
   for (size_t k = 2; k < n; k++)
      if (!utf8_continuation(s[i + k]))
         return 0;
   return n;
}

void append_safe_line(std::string &out, const std::string &s, const Line &line)
{
   std::string text;
   bool wide = false;
   for (size_t i = line.start; i < line.end;) {
      unsigned char c = s[i];
      if (c != 0 && c < 0x80) {
         text += (char)c;
         i++;
         continue;
      }
      size_t n = c ? utf8_length(s, i, line.end) : 0;
      if (n == 0) {
         text += '?';
         i++;
         continue;
      }
      text.append(s, i, n);
      wide = true;
      i += n;
   }
   if (wide && text.size() > SAFE_WIDE_LINE) {
      std::string narrow;
      for (size_t i = 0; i < text.size(); i++) {
         unsigned char c = text[i];
         if (c < 0x80)
            narrow += (char)c;
         else if (!utf8_continuation(c))
            narrow += '?';
      }
      text = narrow;
   }
   out += text;
   out.append(s, line.end, line.next - line.end);
}

/* Walks the lines of raw bytes as Allegro's reader splits them, without
 * keeping them: a file of millions of short lines costs no more than its
 * bytes. */
class AllegroLines {
public:
   explicit AllegroLines(const std::string &s) : s(s) {}
   bool next(Line &line)
   {
      if (pos >= s.size())
         return false;
      size_t next;
      size_t end = allegro_line_end(s, pos, next);
      line = { pos, end == std::string::npos ? s.size() : end, next };
      pos = next;
      return true;
   }
private:
   const std::string &s;
   size_t pos = 0;
};

bool blank_byte(char c)
{
   return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool plain_byte(char c)
{
   return c != 0 && (unsigned char)c < 0x80;
}

bool ends_name(char c)
{
   return blank_byte(c) || c == '=' || c == '#';
}

/* The name of a line as Allegro's reader parses it (a key, or a section
 * header in brackets): from the first non-blank character to a blank, '='
 * or '#'.  A line that is plain ASCII up to the name's end is read in
 * place; any other is parsed as Allegro is given it (safe_line), in
 * scratch. */
std::string_view line_name(const std::string &s, const Line &line, std::string &scratch)
{
   size_t i = line.start;
   while (i < line.end && blank_byte(s[i]))
      i++;
   size_t from = i;
   while (i < line.end && plain_byte(s[i]) && !ends_name(s[i]))
      i++;
   if (i == line.end || ends_name(s[i]))
      return std::string_view(s).substr(from, i - from);

   scratch = safe_line(s, line);
   const char *p = scratch.c_str();
   while (ugetc(p) && uisspace(ugetc(p)))
      p += uwidth(p);
   const char *name = p;
   for (int c = ugetc(p); c && !uisspace(c) && c != '=' && c != '#'; c = ugetc(p))
      p += uwidth(p);
   return std::string_view(name, (size_t)(p - name));
}

bool is_header(std::string_view name)
{
   return name.size() >= 2 && name.front() == '[' && name.back() == ']';
}

char lower(char c)
{
   return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

/* Allegro's ustricmp for names of the tool: its lower case of a character
 * beyond ASCII is never an ASCII one, so comparing bytes is the same. */
bool same_name(std::string_view a, std::string_view b)
{
   if (a.size() != b.size())
      return false;
   for (size_t i = 0; i < a.size(); i++)
      if (lower(a[i]) != lower(b[i]))
         return false;
   return true;
}

/* "Graphics" or "[Graphics]", as Allegro takes either */
std::string header_of(const std::string &section)
{
   std::string header = section.empty() || section.front() != '[' ? "[" + section : section;
   if (header.size() < 2 || header.back() != ']')
      header += ']';
   return header;
}

/* Settings grouped by section: each key once (a later value of the same
 * key replaces an earlier one, as set_config_string does), sections in the
 * order their first key comes. */
struct Keys {
   explicit Keys(const std::vector<Setting> &settings)
   {
      for (const Setting &s : settings) {
         std::string header = header_of(s.section);
         int section = header_index(header);
         if (section < 0) {
            section = (int)headers.size();
            headers.push_back(header);
         }
         size_t k = 0;
         while (k < keys.size() && !(section_of[k] == section && same_name(keys[k].key, s.key)))
            k++;
         if (k == keys.size()) {
            keys.push_back(s);
            section_of.push_back(section);
         }
         keys[k].text = s.text;
      }
   }
   int header_index(std::string_view name) const
   {
      for (size_t h = 0; h < headers.size(); h++)
         if (same_name(name, headers[h]))
            return (int)h;
      return -1;
   }
   /* the key that a line of this name sets in this section, or -1 */
   int key_index(int section, std::string_view name) const
   {
      for (size_t k = 0; section >= 0 && k < keys.size(); k++)
         if (section_of[k] == section && same_name(name, keys[k].key))
            return (int)k;
      return -1;
   }
   std::vector<std::string> headers;
   std::vector<Setting> keys;
   std::vector<int> section_of;   /* each key's index in headers */
};

/* Follows the sections of a file line by line: the section of the given
 * keys that a line is in (-1 for any other, or before the first header),
 * and the key it sets there. */
struct Section {
   int index = -1;
   /* the key that a line sets, -1 for none; a header changes the section */
   int see(const Keys &keys, std::string_view name)
   {
      if (is_header(name)) {
         index = keys.header_index(name);
         return -1;
      }
      return keys.key_index(index, name);
   }
};

/* Allegro's reader strips the blanks at the end of a value one at a time,
 * each time counting its characters from the start: hours for a line that
 * ends in millions of them.  Without them the line reads the same. */
void strip_trailing_blanks(std::string &text)
{
   const char *p = text.c_str(), *end = p;
   for (int c = ugetc(p); c; c = ugetc(p)) {
      p += uwidth(p);
      if (!uisspace(c))
         end = p;
   }
   text.resize((size_t)(end - text.c_str()));
}

/* Appends a line that the save writes, after as many line breaks as it
 * takes for Allegro's reader (which reads from reader on) to start a line
 * there: a line of the file may swallow the line break after it. */
void put_line(std::string &out, size_t &reader, const std::string &text)
{
   for (;;) {
      size_t next;
      while (reader < out.size() && allegro_line_end(out, reader, next) != std::string::npos)
         reader = next;
      if (reader >= out.size())
         break;
      out += CONFIG_LINE_END;
   }
   out += text;
   out += CONFIG_LINE_END;
}

} // namespace

std::string safe_for_allegro(const std::string &bytes)
{
   std::string out;
   out.reserve(bytes.size());
   for (const Line &line : split_lines(bytes))
      append_safe_line(out, bytes, line);
   return out;
}

const std::vector<Setting> &tool_keys()
{
   static const std::vector<Setting> keys = {
      { "Graphics", "res_x", "" }, { "Graphics", "res_y", "" }, { "Graphics", "bpp", "" },
      { "Graphics", "z_buf", "" }, { "Graphics", "gamma", "" }, { "Sound", "music", "" },
      { "Sound", "sfx", "" }, { "Sound", "volume", "" }, { "Keyboard", "use", "" },
      { "Keyboard", "def_up", "" }, { "Keyboard", "def_down", "" }, { "Keyboard", "def_left", "" },
      { "Keyboard", "def_right", "" }, { "Keyboard", "def_b1", "" }, { "Keyboard", "def_b2", "" },
      { "Joystick", "use", "" }, { "Joystick", "nr", "" },
   };
   return keys;
}

std::string lines_allegro_needs(const std::string &bytes, const std::vector<Setting> &keys)
{
   Keys wanted(keys);
   std::vector<bool> given(wanted.keys.size());
   std::string text, scratch;
   Section section;
   int header_given = -1;
   Line line;
   for (AllegroLines lines(bytes); lines.next(line);) {
      if (line.start == line.end)
         continue;
      int k = section.see(wanted, line_name(bytes, line, scratch));
      /* only the first line of a key in its section is ever looked up */
      if (k < 0 || given[k])
         continue;
      given[k] = true;
      if (header_given != section.index) {
         text += wanted.headers[section.index] + '\n';
         header_given = section.index;
      }
      std::string given = safe_line(bytes, line);
      strip_trailing_blanks(given);
      text += given + '\n';
   }
   return text;
}

std::string with_settings(const std::string &bytes, const std::vector<Setting> &settings)
{
   constexpr size_t none = std::string::npos;
   Keys keys(settings);
   /* Where set_config_string puts each value: the first line of that key
    * while in a section of that name, else after the section's first
    * block of lines (the start of its last line is kept), else in a new
    * section at the end. */
   std::vector<size_t> replaces(keys.keys.size(), none);
   std::vector<size_t> block_end(keys.headers.size(), none);
   std::string scratch;
   Section section;
   int open_block = -1;
   Line line;
   for (AllegroLines lines(bytes); lines.next(line);) {
      bool blank = line.start == line.end;
      std::string_view name = blank ? std::string_view() : line_name(bytes, line, scratch);
      if (blank || is_header(name))
         open_block = -1;
      else if (open_block >= 0)
         block_end[open_block] = line.start;
      int k = section.see(keys, name);
      if (k >= 0 && replaces[k] == none)
         replaces[k] = line.start;
      if (is_header(name) && section.index >= 0 && block_end[section.index] == none) {
         block_end[section.index] = line.start;
         open_block = section.index;
      }
   }

   /* where the file's lines are left for the tool's own, in order */
   std::vector<size_t> marks;
   for (size_t at : replaces)
      marks.push_back(at);
   for (size_t at : block_end)
      marks.push_back(at);
   std::sort(marks.begin(), marks.end());
   size_t mark = 0;

   std::string out;
   out.reserve(bytes.size() + 64 * keys.keys.size());
   size_t reader = 0;   /* where Allegro's reader starts its next line */
   bool last_blank = true;
   auto put_key = [&](size_t k, std::string_view name) {
      put_line(out, reader, std::string(name) + " = " + keys.keys[k].text);
      last_blank = false;
   };
   for (AllegroLines lines(bytes); lines.next(line);) {
      bool marked = mark < marks.size() && marks[mark] == line.start;
      while (mark < marks.size() && marks[mark] == line.start)
         mark++;
      size_t k = marked ? std::find(replaces.begin(), replaces.end(), line.start) - replaces.begin() : replaces.size();
      if (k < replaces.size())
         put_key(k, line_name(bytes, line, scratch));
      else {
         out.append(bytes, line.start, line.end - line.start);
         out += CONFIG_LINE_END;
         last_blank = line.start == line.end;
      }
      for (size_t s = 0; marked && s < block_end.size(); s++)
         for (size_t k = 0; block_end[s] == line.start && k < keys.keys.size(); k++)
            if (keys.section_of[k] == (int)s && replaces[k] == none)
               put_key(k, keys.keys[k].key);
   }
   for (size_t s = 0; s < block_end.size(); s++) {
      if (block_end[s] != none)
         continue;
      /* a new section, apart from what comes before it */
      if (!out.empty() && !last_blank)
         put_line(out, reader, "");
      put_line(out, reader, keys.headers[s]);
      for (size_t k = 0; k < keys.keys.size(); k++)
         if (keys.section_of[k] == (int)s)
            put_key(k, keys.keys[k].key);
   }
   return out;
}
