#include "settings_text.h"
#include <allegro.h>
#include <vector>

namespace {

/* A line as Allegro's reader splits the file: it ends at '\r' or '\n', and
 * "\r\n" or "\n\r" is one line break. */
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

/* How Allegro's reader sees a line of safe text: the name runs from the
 * first non-blank character to a blank, '=' or '#'; the value follows the
 * blanks and '=' after the name. */
struct Parsed {
   std::string name;    /* empty for a comment or an empty line */
   size_t name_end;     /* offset in the line just past the name */
   bool value_follows;  /* a value that doesn't start with '#' */
   bool value_empty;
};

int char_at(const char *p)
{
   return ugetc(p);
}

Parsed parse(const std::string &text)
{
   const char *begin = text.c_str();
   const char *p = begin;
   while (char_at(p) && uisspace(char_at(p)))
      p += uwidth(p);
   const char *name = p;
   for (int c = char_at(p); c && !uisspace(c) && c != '=' && c != '#'; c = char_at(p))
      p += uwidth(p);
   Parsed out{ std::string(name, p), (size_t)(p - begin), false, false };
   const char *value = p;
   for (int c = char_at(value); c && (uisspace(c) || c == '='); c = char_at(value))
      value += uwidth(value);
   out.value_follows = char_at(value) && char_at(value) != '#';
   out.value_empty = !char_at(value);
   return out;
}

bool is_header(const std::string &name)
{
   return name.size() >= 2 && name.front() == '[' && name.back() == ']';
}

bool is_own_section(const std::string &header)
{
   for (const char *own : { "[Graphics]", "[Sound]", "[Keyboard]", "[Joystick]" })
      if (ustricmp(header.c_str(), own) == 0)
         return true;
   return false;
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

std::string separate_sections(const std::string &text)
{
   std::vector<Line> lines = split_lines(text);
   std::vector<Parsed> parsed;
   parsed.reserve(lines.size());
   for (const Line &line : lines)
      parsed.push_back(parse(text.substr(line.start, line.end - line.start)));

   /* Allegro looks for the first header of a section and appends after the
    * last line before an empty one; a header met before that gets an empty
    * line in front. */
   std::vector<bool> blank_before(lines.size(), false);
   std::vector<std::string> seen;
   bool runs_to_end = false;
   for (size_t i = 0; i < lines.size(); i++) {
      const std::string &name = parsed[i].name;
      if (!is_header(name) || !is_own_section(name))
         continue;
      bool first = true;
      for (const std::string &s : seen)
         first = first && ustricmp(s.c_str(), name.c_str()) != 0;
      if (!first)
         continue;
      seen.push_back(name);
      size_t j = i + 1;
      for (; j < lines.size(); j++) {
         if (lines[j].start == lines[j].end)
            break;
         if (is_header(parsed[j].name)) {
            blank_before[j] = true;
            break;
         }
      }
      runs_to_end = runs_to_end || j == lines.size();
   }

   std::string out;
   out.reserve(text.size() + 4 * seen.size());
   for (size_t i = 0; i < lines.size(); i++) {
      const Line &line = lines[i];
      /* the previous line's own break again: one that can't pair with it */
      if (blank_before[i])
         out += text[line.start - 1];
      if (parsed[i].name[0] == '[' && parsed[i].value_follows) {
         size_t cut = line.start + parsed[i].name_end;
         out.append(text, line.start, cut - line.start);
         out += " #";
         out.append(text, cut, line.next - cut);
      }
      else
         out.append(text, line.start, line.next - line.start);
   }

   /* Allegro adds a section at the end, after an empty line only when the
    * last line has a value or is a comment; a section that runs to the end
    * would take the new one's header for its own line. */
   const Line &last = lines.empty() ? Line{ 0, 0, 0 } : lines.back();
   const Parsed &tail = parsed.empty() ? Parsed{} : parsed.back();
   if (runs_to_end && !tail.name.empty() && tail.value_empty) {
      char brk = last.next > last.end ? text[last.next - 1] : '\n';
      if (last.next == last.end)
         out += brk;
      out += brk;
   }
   return out;
}
