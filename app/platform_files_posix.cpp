/* setup.cfg on a POSIX system: read whole, replaced by rename, or written
 * in place where the folder takes no new file. */
#include "platform_files.h"
#include "file_name.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

const char CONFIG_LINE_END[] = "\n";

namespace {

std::string error_text(int err)
{
   return strerror(err);
}

bool write_all_at(int fd, const std::string &content, off_t at)
{
   size_t done = 0;
   while (done < content.size()) {
      ssize_t n = pwrite(fd, content.data() + done, content.size() - done, at + (off_t)done);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         return false;
      done += (size_t)n;
   }
   return true;
}

bool running(pid_t pid)
{
   /* EPERM: it runs, under another user */
   return kill(pid, 0) == 0 || errno != ESRCH;
}

/* The folder refuses a new file, or the file's name can't be renamed over
 * (a file mounted on its own): the file may still take a write. */
bool folder_refuses(int err)
{
   return err == EACCES || err == EPERM || err == EROFS || err == EBUSY;
}

} // namespace

FileRead platform_read_file(const std::string &name, std::string &content, std::string &reason)
{
   content.clear();
   /* O_NONBLOCK: a FIFO in the file's place must not hang the tool */
   int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      reason = error_text(errno);
      return errno == ENOENT ? FileRead::missing : FileRead::failed;
   }
   struct stat st;
   FileRead result = FileRead::ok;
   if (fstat(fd, &st) != 0) {
      reason = error_text(errno);
      result = FileRead::failed;
   }
   else if (!S_ISREG(st.st_mode)) {
      reason = "it is not a regular file";
      result = FileRead::failed;
   }
   else if (st.st_size > MAX_SETTINGS_SIZE) {
      reason = "it is larger than 64 MiB";
      result = FileRead::failed;
   }
   else {
      char buf[65536];
      for (;;) {
         ssize_t n = read(fd, buf, sizeof buf);
         if (n < 0 && errno == EINTR)
            continue;
         if (n < 0) {
            reason = error_text(errno);
            result = FileRead::failed;
            break;
         }
         if (n == 0)
            break;
         content.append(buf, (size_t)n);
         if (content.size() > (size_t)MAX_SETTINGS_SIZE) {
            reason = "it is larger than 64 MiB";
            result = FileRead::failed;
            break;
         }
      }
   }
   close(fd);
   if (result != FileRead::ok)
      content.clear();
   return result;
}

FileKind platform_file_kind(const std::string &name, long long &size)
{
   struct stat st;
   if (stat(name.c_str(), &st) != 0)
      return FileKind::missing;
   size = st.st_size;
   return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::string platform_link_target(const std::string &name)
{
   std::error_code ec;
   if (!std::filesystem::is_symlink(name, ec))
      return name;
   std::string file = std::filesystem::canonical(name, ec).string();
   return ec || file.empty() ? name : file;
}

bool platform_file_writable(const std::string &file, std::string &reason)
{
   struct stat st;
   if (access(file.c_str(), W_OK) != 0)
      reason = error_text(errno);
   else if (stat(file.c_str(), &st) == 0 && (st.st_mode & 0222) == 0)
      reason = "the file is read-only";
   else
      return true;
   return false;
}

Replaced platform_replace_file(const std::string &file, const std::string &content, std::string &reason)
{
   struct stat old;
   bool exists = stat(file.c_str(), &old) == 0;
   std::string temp;
   int fd = -1;
   for (int n = 0; fd < 0 && n < 100; n++) {
      temp = new_file_name(file, (unsigned long)getpid(), n);
      fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST)
         break;
   }
   if (fd < 0) {
      int err = errno;
      reason = "cannot create a new file beside it: " + error_text(err);
      return folder_refuses(err) ? Replaced::no_room_beside : Replaced::failed;
   }
   if (exists) {
      /* the new file takes the old one's place with its permissions */
      fchmod(fd, old.st_mode & 07777);
      if (fchown(fd, old.st_uid, old.st_gid) != 0) {
         /* only the owner or root may give it away; it stays ours */
      }
   }
   const char *failed = nullptr;
   if (!write_all_at(fd, content, 0))
      failed = "cannot write the new content";
   else if (fsync(fd) != 0)
      failed = "cannot flush the new content to the disk";
   int err = errno;
   if (close(fd) != 0 && !failed) {
      failed = "cannot write the new content";
      err = errno;
   }
   bool rename_refused = false;
   if (!failed && rename(temp.c_str(), file.c_str()) != 0) {
      failed = "cannot put the new file in place";
      err = errno;
      rename_refused = folder_refuses(err);
   }
   if (failed) {
      unlink(temp.c_str());
      reason = std::string(failed) + ": " + error_text(err);
      return rename_refused ? Replaced::no_room_beside : Replaced::failed;
   }
   /* make the rename itself last; the file is whole either way */
   int dir = open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (dir >= 0) {
      fsync(dir);
      close(dir);
   }
   return Replaced::done;
}

bool platform_write_in_place(const std::string &file, const std::string &old, const std::string &content,
                             std::string &reason)
{
   int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
   if (fd < 0) {
      reason = "cannot open it for writing: " + error_text(errno);
      return false;
   }
   /* A longer content gets its room first, so that no write of it can
    * fail for want of space once the old bytes are being overwritten. */
   if (content.size() > old.size()) {
      int err = posix_fallocate(fd, 0, (off_t)content.size());
      if (err != 0) {
         if (ftruncate(fd, (off_t)old.size()) != 0) {
            /* nothing was written; the length is the old one or larger */
         }
         close(fd);
         reason = "cannot make room for the new content: " + error_text(err);
         return false;
      }
   }
   const char *failed = nullptr;
   if (!write_all_at(fd, content, 0))
      failed = "cannot write the new content";
   else if (ftruncate(fd, (off_t)content.size()) != 0)
      failed = "cannot write the new content";
   else if (fsync(fd) != 0)
      failed = "cannot flush the new content to the disk";
   int err = errno;
   if (failed) {
      /* the old bytes go back where they were */
      bool restored = write_all_at(fd, old, 0) && ftruncate(fd, (off_t)old.size()) == 0 && fsync(fd) == 0;
      reason = std::string(failed) + ": " + error_text(err) + (restored ? "" : "; the old content could not be put back");
   }
   if (close(fd) != 0 && !failed) {
      reason = "cannot write the new content: " + error_text(errno);
      return false;
   }
   return !failed;
}

void platform_remove_stale_new_files(const std::string &file)
{
   DIR *dir = opendir(folder_of(file).c_str());
   if (!dir)
      return;
   const std::string prefix = base_name(file) + ".new-";
   while (const dirent *e = readdir(dir)) {
      if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
         continue;
      pid_t pid = (pid_t)pid_of_new_file(e->d_name + prefix.size());
      struct stat st;
      if (pid == 0 || pid == getpid() || running(pid))
         continue;
      if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
         unlinkat(dirfd(dir), e->d_name, 0);
   }
   closedir(dir);
}

struct FileSizeSignalIgnored::Saved {
   struct sigaction action;
};

FileSizeSignalIgnored::FileSizeSignalIgnored() : old(std::make_unique<Saved>())
{
   struct sigaction ignore = {};
   ignore.sa_handler = SIG_IGN;
   sigemptyset(&ignore.sa_mask);
   sigaction(SIGXFSZ, &ignore, &old->action);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored()
{
   sigaction(SIGXFSZ, &old->action, nullptr);
}
