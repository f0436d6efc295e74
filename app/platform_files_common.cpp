/* How setup.cfg is read and replaced, the same on every system: the size
 * limit, the order of the steps, putting the old content back, and the
 * texts that say what failed.  The calls are the system's
 * (platform_file_calls.h). */
#include "platform_file_calls.h"
#include "file_name.h"
#include <string>

using namespace sys;

namespace {

std::string too_large()
{
   return "it is larger than " + std::to_string(MAX_SETTINGS_SIZE >> 20) + " MiB";
}

constexpr const char *cannot_write = "cannot write the new content";
constexpr const char *cannot_flush = "cannot flush the new content to the disk";

/* Closes the file when it goes. */
class Open {
public:
   explicit Open(SystemFile f) : f(f) {}
   ~Open() { close(); }
   Open(const Open &) = delete;
   Open &operator=(const Open &) = delete;
   bool ok() const { return f != NO_FILE; }
   SystemFile get() const { return f; }
   bool close()
   {
      bool closed = !ok() || close_file(f);
      f = NO_FILE;
      return closed;
   }
private:
   SystemFile f;
};

FileRead read_all(SystemFile file, long long size, std::string &content, std::string &reason)
{
   if (size > MAX_SETTINGS_SIZE) {
      reason = too_large();
      return FileRead::failed;
   }
   if (size > 0)
      content.reserve((size_t)size);
   char buf[65536];
   for (;;) {
      long long n = read_some(file, buf, sizeof buf);
      if (n < 0) {
         reason = error_text(last_error());
         return FileRead::failed;
      }
      if (n == 0)
         return FileRead::ok;
      content.append(buf, (size_t)n);
      if (content.size() > (size_t)MAX_SETTINGS_SIZE) {
         reason = too_large();
         return FileRead::failed;
      }
   }
}

} // namespace

FileRead platform_read_file(const std::string &name, std::string &content, std::string &reason)
{
   content.clear();
   SystemFile opened = NO_FILE;
   long long size = -1;
   FileRead result = open_to_read(name, opened, size, reason);
   Open file(opened);
   if (result == FileRead::ok)
      result = read_all(file.get(), size, content, reason);
   if (result != FileRead::ok)
      content.clear();
   return result;
}

Replaced platform_replace_file(const std::string &file, const std::string &content, std::string &reason)
{
   OldRights rights = rights_of(file);
   std::string temp;
   SystemFile created = NO_FILE;
   SystemError err = 0;
   bool taken = true;
   for (int n = 0; created == NO_FILE && taken && n < 100; n++) {
      temp = new_file_name(file, process_id(), n);
      created = create_new(temp, err, taken);
   }
   Open h(created);
   if (!h.ok()) {
      reason = "cannot create a new file beside it: " + error_text(err);
      return folder_refuses(err) ? Replaced::no_room_beside : Replaced::failed;
   }
   give_rights_open(rights, h.get());
   const char *failed = nullptr;
   if (!write_all_at(h.get(), content, 0))
      failed = cannot_write;
   else if (!flush(h.get()))
      failed = cannot_flush;
   err = last_error();
   if (!h.close() && !failed) {
      failed = cannot_write;
      err = last_error();
   }
   if (!failed)
      give_rights_closed(rights, temp);
   bool refused = false;
   if (!failed && !rename_over(temp, file, err, refused))
      failed = "cannot put the new file in place";
   if (failed) {
      remove_file(temp);
      reason = std::string(failed) + ": " + error_text(err);
      return refused ? Replaced::no_room_beside : Replaced::failed;
   }
   /* the file is whole either way */
   flush_folder(file);
   return Replaced::done;
}

bool platform_write_in_place(const std::string &file, const std::string &old, const std::string &content,
                             std::string &reason)
{
   Open h(open_to_write(file));
   if (!h.ok()) {
      reason = "cannot open it for writing: " + error_text(last_error());
      return false;
   }
   /* A longer content gets its room first, so that no write of it can
    * fail for want of space once the old bytes are being overwritten. */
   SystemError err = 0;
   if (content.size() > old.size() && !make_room(h.get(), (long long)content.size(), err)) {
      /* nothing was written; the length is the old one or larger */
      set_length(h.get(), (long long)old.size());
      reason = "cannot make room for the new content: " + error_text(err);
      return false;
   }
   const char *failed = nullptr;
   if (!write_all_at(h.get(), content, 0) || !set_length(h.get(), (long long)content.size()))
      failed = cannot_write;
   else if (!flush(h.get()))
      failed = cannot_flush;
   err = last_error();
   if (failed) {
      /* the old bytes go back where they were */
      bool restored = write_all_at(h.get(), old, 0) && set_length(h.get(), (long long)old.size()) && flush(h.get());
      reason = std::string(failed) + ": " + error_text(err) + (restored ? "" : "; the old content could not be put back");
      return false;
   }
   if (!h.close()) {
      reason = std::string(cannot_write) + ": " + error_text(last_error());
      return false;
   }
   return true;
}
