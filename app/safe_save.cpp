#include "safe_save.h"
#include "settings_text.h"
#include "settings.h"
#include "platform_files.h"
#include <cstdio>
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

/* What save_cfg sets, read back from an empty configuration, where every
 * key lands in its own section, in the order it was set. */
std::vector<Setting> values_to_write(DIALOG *d)
{
   select_nothing();
   save_cfg(d);
   std::vector<Setting> values;
   const char **sections = nullptr;
   int section_count = list_config_sections(&sections);
   for (int s = 0; s < section_count; s++) {
      const char **keys = nullptr;
      int key_count = list_config_entries(sections[s], &keys);
      for (int k = 0; k < key_count; k++)
         values.push_back({ sections[s], keys[k], get_config_string(sections[s], keys[k], "") });
      if (keys)
         free_config_entries(&keys);
   }
   if (sections)
      free_config_entries(&sections);
   select_nothing();
   return values;
}

/* The new content as the game's Allegro reads it gives every value. */
bool reads_back(const std::string &content, const std::vector<Setting> &values)
{
   select_text(as_allegro_reads(content));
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
   std::string content, reason;
   platform_read_file(file, content, reason);
   select_text(as_allegro_reads(content));
}

bool save_settings(const std::string &name, DIALOG *d, std::string &reason)
{
   FileSizeSignalIgnored keep_running;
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

   std::vector<Setting> values = values_to_write(d);
   std::string content = with_settings(old, values);
   if (!reads_back(content, values)) {
      reason = "the new content did not read back as written";
      return false;
   }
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
