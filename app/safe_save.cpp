#include "safe_save.h"
#include "settings_text.h"
#include "setup.h"
#include <zelk/zelk.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

/* Far beyond any settings file; keeps Allegro's int lengths whole. */
constexpr off_t MAX_FILE_SIZE = 64 << 20;

enum class Read { ok, missing, failed };

Read read_file(const std::string &name, std::string &content, std::string &reason)
{
   content.clear();
   /* O_NONBLOCK: a FIFO in the file's place must not hang the tool */
   int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      reason = strerror(errno);
      return errno == ENOENT ? Read::missing : Read::failed;
   }
   struct stat st;
   Read result = Read::ok;
   if (fstat(fd, &st) != 0) {
      reason = strerror(errno);
      result = Read::failed;
   }
   else if (!S_ISREG(st.st_mode)) {
      reason = "it is not a regular file";
      result = Read::failed;
   }
   else if (st.st_size > MAX_FILE_SIZE) {
      reason = "it is larger than 64 MiB";
      result = Read::failed;
   }
   else {
      char buf[65536];
      for (;;) {
         ssize_t n = read(fd, buf, sizeof buf);
         if (n < 0 && errno == EINTR)
            continue;
         if (n < 0) {
            reason = strerror(errno);
            result = Read::failed;
            break;
         }
         if (n == 0)
            break;
         content.append(buf, (size_t)n);
         if (content.size() > (size_t)MAX_FILE_SIZE) {
            reason = "it is larger than 64 MiB";
            result = Read::failed;
            break;
         }
      }
   }
   close(fd);
   if (result != Read::ok)
      content.clear();
   return result;
}

bool write_all(int fd, const std::string &content)
{
   size_t done = 0;
   while (done < content.size()) {
      ssize_t n = write(fd, content.data() + done, content.size() - done);
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         return false;
      done += (size_t)n;
   }
   return true;
}

void select_text(const std::string &text)
{
   set_config_data(text.data(), (int)text.size());
}

/* An empty configuration without a file: nothing to write at exit. */
void select_nothing()
{
   set_config_data("", 0);
}

/* A file that Allegro's configuration writer can write to by name, away
 * from the settings file's folder: in memory where the system allows, so
 * that only the tool's own, checked writes touch the disk. */
class Scratch {
public:
   ~Scratch()
   {
      if (fd >= 0)
         close(fd);
      if (!unlink_name.empty())
         unlink(unlink_name.c_str());
   }
   bool create(const std::string &content, std::string &reason)
   {
#ifdef __linux__
      fd = memfd_create("setup.cfg", MFD_CLOEXEC);
      if (fd >= 0)
         name = "/proc/self/fd/" + std::to_string(fd);
#endif
      if (fd < 0) {
         std::error_code ec;
         std::string dir = std::filesystem::temp_directory_path(ec).string();
         std::string tmpl = (ec ? std::string(".") : dir) + "/setup-cfg-XXXXXX";
         std::vector<char> buf(tmpl.begin(), tmpl.end());
         buf.push_back('\0');
         fd = mkstemp(buf.data());
         if (fd < 0) {
            reason = std::string("cannot make a working copy: ") + strerror(errno);
            return false;
         }
         name = unlink_name = buf.data();
      }
      if (!write_all(fd, content)) {
         reason = std::string("cannot make a working copy: ") + strerror(errno);
         return false;
      }
      return true;
   }
   std::string read()
   {
      std::string content, why;
      read_file(name, content, why);
      return content;
   }
   std::string name;
private:
   int fd = -1;
   std::string unlink_name;
};

struct Value {
   std::string section, key, text;
};

/* What save_cfg sets, read back from an empty configuration, where every
 * key lands in its own section. */
std::vector<Value> values_to_write(DIALOG *d)
{
   select_nothing();
   save_cfg(d);
   std::vector<Value> values;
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

bool reads_back(const std::string &content, const std::vector<Value> &values)
{
   select_text(content);
   bool same = true;
   for (const Value &v : values) {
      const char *got = get_config_string(v.section.c_str(), v.key.c_str(), nullptr);
      same = same && got && v.text == got;
   }
   select_nothing();
   return same;
}

/* A file size limit must fail the write, not end the tool. */
class FileSizeSignalIgnored {
public:
#ifdef SIGXFSZ
   FileSizeSignalIgnored()
   {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(SIGXFSZ, &ignore, &old);
   }
   ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &old, nullptr); }
private:
   struct sigaction old = {};
#endif
};

/* A new file beside the old one with the whole content, on the disk, then
 * renamed over it: the name always leads to a complete file. */
bool replace_file(const std::string &file, const std::string &content, const struct stat *old,
                  std::string &reason)
{
   std::string temp;
   int fd = -1;
   for (int n = 0; fd < 0 && n < 100; n++) {
      temp = file + ".new-" + std::to_string(getpid()) + "-" + std::to_string(n);
      fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST)
         break;
   }
   if (fd < 0) {
      reason = "cannot create a new file beside it: " + std::string(strerror(errno));
      return false;
   }
   if (old) {
      /* the new file takes the old one's place with its permissions */
      fchmod(fd, old->st_mode & 07777);
      if (fchown(fd, old->st_uid, old->st_gid) != 0) {
         /* only the owner or root may give it away; it stays ours */
      }
   }
   const char *failed = nullptr;
   if (!write_all(fd, content))
      failed = "cannot write the new content";
   else if (fsync(fd) != 0)
      failed = "cannot flush the new content to the disk";
   int err = errno;
   if (close(fd) != 0 && !failed) {
      failed = "cannot write the new content";
      err = errno;
   }
   if (!failed && rename(temp.c_str(), file.c_str()) != 0) {
      failed = "cannot put the new file in place";
      err = errno;
   }
   if (failed) {
      unlink(temp.c_str());
      reason = std::string(failed) + ": " + strerror(err);
      return false;
   }
   /* make the rename itself last; the file is whole either way */
   int dir = open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (dir >= 0) {
      fsync(dir);
      close(dir);
   }
   return true;
}

/* A file marked read-only stays as it is, also for root, who could
 * replace it. */
bool writable(const std::string &file, const struct stat &st, std::string &reason)
{
   if (access(file.c_str(), W_OK) != 0)
      reason = strerror(errno);
   else if ((st.st_mode & 0222) == 0)
      reason = "the file is read-only";
   else
      return true;
   return false;
}

} // namespace

std::string folder_of(const std::string &file)
{
   size_t slash = file.find_last_of('/');
   if (slash == std::string::npos)
      return ".";
   return slash == 0 ? "/" : file.substr(0, slash);
}

void open_settings(const std::string &file)
{
   std::string content, reason;
   read_file(file, content, reason);
   select_text(safe_for_allegro(content));
}

bool save_settings(const std::string &name, DIALOG *d, std::string &reason)
{
   FileSizeSignalIgnored keep_running;
   /* a link to the file stays a link: the file it leads to is replaced */
   std::error_code ec;
   std::string file = std::filesystem::is_symlink(name, ec) ? std::filesystem::canonical(name, ec).string() : name;
   if (ec || file.empty())
      file = name;
   std::string old, why;
   Read got = read_file(file, old, why);
   if (got == Read::failed) {
      reason = "cannot read it: " + why;
      return false;
   }
   struct stat st;
   bool exists = got == Read::ok && stat(file.c_str(), &st) == 0;
   if (exists && !writable(file, st, reason))
      return false;

   std::vector<Value> values = values_to_write(d);
   Scratch scratch;
   if (!scratch.create(separate_sections(safe_for_allegro(old)), reason))
      return false;
   set_config_file(scratch.name.c_str());
   save_cfg(d);
   errno = 0;
   flush_config_file();
   int err = errno;
   select_nothing();
   if (err) {
      reason = std::string("cannot make a working copy: ") + strerror(err);
      return false;
   }
   std::string content = scratch.read();
   if (!reads_back(content, values)) {
      reason = "the new content did not read back as written";
      return false;
   }
   return replace_file(file, content, exists ? &st : nullptr, reason);
}
