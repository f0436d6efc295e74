#include "safe_save.h"
#include "settings_text.h"
#include "platform_files.h"
#include <cstdio>
#include <new>
#include <vector>

namespace {

void select_text(const std::string &text)
{
   set_config_data(text.data(), (int)text.size());
}

/* An empty configuration without a file: nothing to write at exit. */
void select_nothing()
{
   set_config_data("", 0);
}

/* The new content as the game's Allegro reads it gives every value: a check
 * of with_settings, which finds the lines of the keys by Allegro's rules
 * in a file that may hold anything, against Allegro's own reader. */
bool reads_back(const std::string &content, const std::vector<Setting> &values)
{
   select_text(lines_allegro_needs(content, values));
   bool same = true;
   for (const Setting &v : values) {
      const char *got = get_config_string(v.section.c_str(), v.key.c_str(), nullptr);
      same = same && got && v.text == got;
   }
   select_nothing();
   return same;
}

} // namespace

void open_settings(const std::string &file)
{
   try {
      std::string content, reason;
      platform_read_file(file, content, reason);
      select_text(lines_allegro_needs(content, tool_keys()));
   }
   catch (const std::bad_alloc &) {
      /* as an unreadable file: the defaults */
      select_nothing();
   }
}

namespace {

bool save(const std::string &name, DIALOG *d, std::string &reason)
{
   /* a link to the file stays a link: the file it leads to is replaced */
   std::string file = platform_link_target(name);
   std::string old, why;
   FileRead got = platform_read_file(file, old, why);
   if (got == FileRead::failed) {
      reason = "cannot read it: " + why;
      return false;
   }
   bool exists = got == FileRead::ok;
   if (exists && !platform_file_writable(file, reason))
      return false;

   std::vector<Setting> values = values_to_save(d);
   std::string content = with_settings(old, values);
   if (!reads_back(content, values)) {
      reason = "the new content did not read back as written";
      return false;
   }
   /* a file shared by hard links is written where it is, as editors do,
    * so that every name sees the new settings */
   if (exists && platform_has_other_names(file))
      return platform_write_in_place(file, old, content, reason);
   platform_remove_stale_new_files(file);
   Replaced replaced = platform_replace_file(file, content, reason);
   if (replaced != Replaced::no_room_beside || !exists)
      return replaced == Replaced::done;
   /* a writable file in a folder that takes no new file */
   std::string beside = reason;
   if (platform_write_in_place(file, old, content, reason))
      return true;
   reason = beside + "; " + reason;
   return false;
}

} // namespace

bool save_settings(const std::string &name, DIALOG *d, std::string &reason)
{
   FileSizeSignalIgnored keep_running;
   try {
      return save(name, d, reason);
   }
   catch (const std::bad_alloc &) {
      select_nothing();
      reason = "there is not enough memory for it";
      return false;
   }
}
