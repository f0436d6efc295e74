#include "settings_text.h"
#include "platform_files.h"
#include <allegro.h>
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

/* The lines of raw bytes as Allegro's reader splits them. */
std::vector<Line> allegro_lines(const std::string &s)
{
   std::vector<Line> lines;
   for (size_t pos = 0; pos < s.size();) {
      size_t next;
      size_t end = allegro_line_end(s, pos, next);
      lines.push_back({ pos, end == std::string::npos ? s.size() : end, next });
      pos = next;
   }
   return lines;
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

bool continuation(unsigned char c)
{
   return (c & 0xC0) == 0x80;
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
      if (!continuation(s[i + k]))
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
         else if (!continuation(c))
            narrow += '?';
      }
      text = narrow;
   }
   out += text;
   out.append(s, line.end, line.next - line.end);
}

/* A line as Allegro's reader keeps it: a name (a key, or a section
 * header in brackets), and whether its data (the value, or the whole line
 * when it has no name) is empty. */
struct Entry {
   std::string name;
   bool has_data;
   long line;           /* the file's line, or -1 for one added */
   std::string value;   /* what is written for a line added or set */
   bool set;
};

int char_at(const char *p)
{
   return ugetc(p);
}

/* The name runs from the first non-blank character to a blank, '=' or
 * '#'; the value follows the blanks and '=' after the name. */
Entry parse(const std::string &text, long line)
{
   const char *p = text.c_str();
   while (char_at(p) && uisspace(char_at(p)))
      p += uwidth(p);
   const char *name = p;
   for (int c = char_at(p); c && !uisspace(c) && c != '=' && c != '#'; c = char_at(p))
      p += uwidth(p);
   if (p == name)
      return { "", !text.empty(), line, "", false };
   const char *value = p;
   for (int c = char_at(value); c && (uisspace(c) || c == '='); c = char_at(value))
      value += uwidth(value);
   return { std::string(name, p), char_at(value) != 0, line, "", false };
}

bool is_header(const std::string &name)
{
   return name.size() >= 2 && name.front() == '[' && name.back() == ']';
}

bool same_name(const std::string &a, const std::string &b)
{
   return ustricmp(a.c_str(), b.c_str()) == 0;
}

bool blank(const Entry &e)
{
   return e.name.empty() && !e.has_data;
}

/* Where set_config_string puts a value: the first key of that name while in
 * a section of that name, else after the section's first block of lines,
 * else in a new section at the end. */
void set(std::vector<Entry> &entries, const Setting &s)
{
   /* "Graphics" or "[Graphics]", as Allegro takes either */
   std::string header = s.section.empty() || s.section.front() != '[' ? "[" + s.section : s.section;
   if (header.size() < 2 || header.back() != ']')
      header += ']';
   bool in_section = false;
   for (Entry &e : entries) {
      if (is_header(e.name))
         in_section = same_name(e.name, header);
      if (in_section && !e.name.empty() && same_name(e.name, s.key)) {
         e.value = s.text;
         e.set = true;
         return;
      }
   }
   size_t at = 0;
   while (at < entries.size() && !same_name(entries[at].name, header))
      at++;
   if (at == entries.size()) {
      /* a new section, apart from what comes before it */
      if (!entries.empty() && !blank(entries.back()))
         entries.push_back({ "", false, -1, "", true });
      entries.push_back({ header, false, -1, header, true });
      at = entries.size() - 1;
   }
   while (at + 1 < entries.size() && !blank(entries[at + 1]) && !is_header(entries[at + 1].name))
      at++;
   entries.insert(entries.begin() + (long)at + 1, Entry{ s.key, true, -1, s.text, true });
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

std::string as_allegro_reads(const std::string &bytes)
{
   std::string text;
   text.reserve(bytes.size());
   for (const Line &line : allegro_lines(bytes))
      text += safe_line(bytes, line) + '\n';
   return text;
}

std::string with_settings(const std::string &bytes, const std::vector<Setting> &settings)
{
   std::vector<Line> lines = allegro_lines(bytes);
   std::vector<Entry> entries;
   entries.reserve(lines.size() + 2 * settings.size());
   for (size_t i = 0; i < lines.size(); i++)
      entries.push_back(parse(safe_line(bytes, lines[i]), (long)i));
   for (const Setting &s : settings)
      set(entries, s);

   std::string out;
   out.reserve(bytes.size() + 64 * settings.size());
   size_t reader = 0;   /* where Allegro's reader starts its next line */
   for (const Entry &e : entries) {
      while (e.set) {
         size_t next;
         while (reader < out.size() && allegro_line_end(out, reader, next) != std::string::npos)
            reader = next;
         if (reader >= out.size())
            break;
         out += CONFIG_LINE_END;
      }
      if (!e.set)
         out.append(bytes, lines[e.line].start, lines[e.line].end - lines[e.line].start);
      else if (is_header(e.name) || e.name.empty())
         out += e.value;
      else
         out += e.name + " = " + e.value;
      out += CONFIG_LINE_END;
   }
   return out;
}
