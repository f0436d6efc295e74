/* setup.cfg on a POSIX system: the calls beneath the save policy, and
 * what else of the files differs here. */
#include "platform_file_calls.h"
#include "file_name.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

const char CONFIG_LINE_END[] = "\n";

using namespace sys;

namespace {

int fd_of(SystemFile file)
{
   return (int)file;
}

bool running(pid_t pid)
{
   /* EPERM: it runs, under another user */
   return kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

namespace sys {

SystemError last_error(void)
{
   return (SystemError)errno;
}

std::string error_text(SystemError err)
{
   return strerror((int)err);
}

FileRead open_to_read(const std::string &name, SystemFile &file, long long &size, std::string &reason)
{
   /* O_NONBLOCK: a FIFO in the file's place must not hang the tool */
   int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (fd < 0) {
      SystemError err = last_error();
      reason = error_text(err);
      return err == ENOENT ? FileRead::missing : FileRead::failed;
   }
   file = fd;
   struct stat st;
   if (fstat(fd, &st) != 0) {
      reason = error_text(last_error());
      return FileRead::failed;
   }
   if (!S_ISREG(st.st_mode)) {
      reason = "it is not a regular file";
      return FileRead::failed;
   }
   size = st.st_size;
   return FileRead::ok;
}

long long read_some(SystemFile file, char *buf, size_t count)
{
   for (;;) {
      ssize_t n = read(fd_of(file), buf, count);
      if (n >= 0 || errno != EINTR)
         return n;
   }
}

SystemFile open_to_write(const std::string &name)
{
   /* read-write: where the file system has no fallocate (NFSv3, FUSE
    * mounts), the C library makes the room by reading and writing */
   int fd = open(name.c_str(), O_RDWR | O_CLOEXEC);
   return fd < 0 ? NO_FILE : fd;
}

SystemFile create_new(const std::string &name, SystemError &err, bool &taken)
{
   int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
   err = last_error();
   taken = fd < 0 && errno == EEXIST;
   return fd < 0 ? NO_FILE : fd;
}

bool write_all_at(SystemFile file, const std::string &content, long long at)
{
   size_t done = 0;
   while (done < content.size()) {
      ssize_t n = pwrite(fd_of(file), content.data() + done, content.size() - done, (off_t)at + (off_t)done);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         return false;
      done += (size_t)n;
   }
   return true;
}

bool set_length(SystemFile file, long long length)
{
   return ftruncate(fd_of(file), (off_t)length) == 0;
}

bool make_room(SystemFile file, long long length, SystemError &err)
{
   err = (SystemError)posix_fallocate(fd_of(file), 0, (off_t)length);
   return err == 0;
}

bool flush(SystemFile file)
{
   return fsync(fd_of(file)) == 0;
}

bool close_file(SystemFile file)
{
   return close(fd_of(file)) == 0;
}

OldRights rights_of(const std::string &file)
{
   OldRights rights;
   struct stat old;
   if (stat(file.c_str(), &old) == 0)
      rights = { true, old.st_mode & 07777, old.st_uid, old.st_gid };
   return rights;
}

void give_rights_open(const OldRights &rights, SystemFile to)
{
   if (!rights.known)
      return;
   /* the new file takes the old one's place with its permissions */
   fchmod(fd_of(to), (mode_t)rights.mode);
   /* only root may give it away: then it is ours, in the old group
    * where we belong to it, so that the group's players can still save */
   if (fchown(fd_of(to), (uid_t)rights.owner, (gid_t)rights.group) != 0 &&
       fchown(fd_of(to), (uid_t)-1, (gid_t)rights.group) != 0) {
      /* it stays in our own group */
   }
}

void give_rights_closed(const OldRights &, const std::string &)
{
}

unsigned long process_id(void)
{
   return (unsigned long)getpid();
}

/* The folder refuses a new file, or the file's name can't be renamed over
 * (a file mounted on its own): the file may still take a write. */
bool folder_refuses(SystemError err)
{
   return err == EACCES || err == EPERM || err == EROFS || err == EBUSY;
}

bool rename_over(const std::string &from, const std::string &to, SystemError &err, bool &refused)
{
   if (rename(from.c_str(), to.c_str()) == 0)
      return true;
   err = last_error();
   refused = folder_refuses(err);
   return false;
}

void remove_file(const std::string &name)
{
   unlink(name.c_str());
}

void flush_folder(const std::string &file)
{
   int dir = open(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
   if (dir >= 0) {
      fsync(dir);
      close(dir);
   }
}

} // namespace sys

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
   /* followed one by one, as the system would, since the last one may
    * lead to a file not made yet; a loop is left to the system, whose
    * reading of the name then fails */
   std::string file = name;
   for (int depth = 0; depth < 40; depth++) {
      struct stat st;
      if (lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
         return file;
      std::string target(PATH_MAX, '\0');
      ssize_t n = readlink(file.c_str(), target.data(), target.size());
      if (n <= 0 || (size_t)n >= target.size())
         return name;
      target.resize((size_t)n);
      std::string folder = folder_of(file);
      file = target[0] == '/' ? target : folder + (folder.back() == '/' ? "" : "/") + target;
   }
   return name;
}

bool platform_has_other_names(const std::string &file)
{
   struct stat st;
   return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

bool platform_file_writable(const std::string &file, std::string &reason)
{
   struct stat st;
   if (access(file.c_str(), W_OK) != 0)
      reason = error_text(last_error());
   else if (stat(file.c_str(), &st) == 0 && (st.st_mode & 0222) == 0)
      reason = "the file is read-only";
   else
      return true;
   return false;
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
