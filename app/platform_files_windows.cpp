/* setup.cfg on Windows: wide-character calls for every name (a folder
 * like "Spiele-Übersicht"), binary I/O, a new file put in place with
 * MoveFileExW, or written in place where the folder takes no new file. */
#include "platform_files.h"
#include "file_name.h"
#include "platform_windows.h"
#include <algorithm>
#include <windows.h>

const char CONFIG_LINE_END[] = "\r\n";

namespace {

class Handle {
public:
   explicit Handle(HANDLE h) : h(h) {}
   ~Handle() { close(); }
   Handle(const Handle &) = delete;
   Handle &operator=(const Handle &) = delete;
   bool ok() const { return h != INVALID_HANDLE_VALUE; }
   HANDLE get() const { return h; }
   bool close()
   {
      bool closed = !ok() || CloseHandle(h);
      h = INVALID_HANDLE_VALUE;
      return closed;
   }
private:
   HANDLE h;
};

/* Other programs may read and write it meanwhile, as they may a file
 * opened with the C runtime's fopen. */
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE open_file(const std::string &name, DWORD access, DWORD share, DWORD how)
{
   return CreateFileW(wide_name(name).c_str(), access, share, nullptr, how, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool write_all_at(HANDLE h, const std::string &content, long long at)
{
   LARGE_INTEGER pos;
   pos.QuadPart = at;
   if (!SetFilePointerEx(h, pos, nullptr, FILE_BEGIN))
      return false;
   size_t done = 0;
   while (done < content.size()) {
      DWORD chunk = (DWORD)std::min<size_t>(content.size() - done, 1 << 20), n = 0;
      if (!WriteFile(h, content.data() + done, chunk, &n, nullptr) || n == 0)
         return false;
      done += n;
   }
   return true;
}

bool set_length(HANDLE h, long long length)
{
   LARGE_INTEGER pos;
   pos.QuadPart = length;
   return SetFilePointerEx(h, pos, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

bool missing_error(DWORD err)
{
   return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

/* The folder refuses a new file: the file may still take a write. */
bool folder_refuses(DWORD err)
{
   return err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT;
}

bool running(DWORD pid)
{
   HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
   if (!p)
      return GetLastError() == ERROR_ACCESS_DENIED;   /* it runs, under another user */
   DWORD code = 0;
   bool alive = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
   CloseHandle(p);
   return alive;
}

} // namespace

FileRead platform_read_file(const std::string &name, std::string &content, std::string &reason)
{
   content.clear();
   long long size = 0;
   FileKind kind = platform_file_kind(name, size);
   if (kind == FileKind::missing) {
      reason = error_text(ERROR_FILE_NOT_FOUND);
      return FileRead::missing;
   }
   if (kind != FileKind::regular) {
      reason = "it is not a regular file";
      return FileRead::failed;
   }
   Handle h(open_file(name, GENERIC_READ, SHARE_ALL, OPEN_EXISTING));
   if (!h.ok()) {
      DWORD err = GetLastError();
      reason = error_text(err);
      return missing_error(err) ? FileRead::missing : FileRead::failed;
   }
   if (GetFileType(h.get()) != FILE_TYPE_DISK) {
      reason = "it is not a regular file";
      return FileRead::failed;
   }
   char buf[65536];
   for (;;) {
      DWORD n = 0;
      if (!ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) {
         reason = error_text(GetLastError());
         content.clear();
         return FileRead::failed;
      }
      if (n == 0)
         return FileRead::ok;
      content.append(buf, n);
      if (content.size() > (size_t)MAX_SETTINGS_SIZE) {
         reason = "it is larger than 64 MiB";
         content.clear();
         return FileRead::failed;
      }
   }
}

FileKind platform_file_kind(const std::string &name, long long &size)
{
   WIN32_FILE_ATTRIBUTE_DATA a;
   if (!GetFileAttributesExW(wide_name(name).c_str(), GetFileExInfoStandard, &a))
      return FileKind::missing;
   if (a.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
      return FileKind::other;
   size = ((long long)a.nFileSizeHigh << 32) | a.nFileSizeLow;
   return FileKind::regular;
}

std::string platform_link_target(const std::string &name)
{
   DWORD attrs = GetFileAttributesW(wide_name(name).c_str());
   if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT))
      return name;
   Handle h(open_file(name, 0, SHARE_ALL, OPEN_EXISTING));
   wchar_t target[32768];
   DWORD n = h.ok() ? GetFinalPathNameByHandleW(h.get(), target, 32768, FILE_NAME_NORMALIZED) : 0;
   if (n == 0 || n >= 32768)
      return name;
   std::string file = utf8_name(target);
   /* "\\?\C:\..." names a local drive as "C:\..." does */
   if (file.compare(0, 4, "\\\\?\\") == 0 && file.size() > 6 && file[5] == ':')
      file.erase(0, 4);
   return file;
}

bool platform_file_writable(const std::string &file, std::string &reason)
{
   DWORD attrs = GetFileAttributesW(wide_name(file).c_str());
   if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) {
      reason = "the file is read-only";
      return false;
   }
   /* refused rights, or another program holding it open without sharing */
   Handle h(open_file(file, GENERIC_WRITE, SHARE_ALL, OPEN_EXISTING));
   if (!h.ok()) {
      reason = error_text(GetLastError());
      return false;
   }
   return true;
}

Replaced platform_replace_file(const std::string &file, const std::string &content, std::string &reason)
{
   DWORD old_attrs = GetFileAttributesW(wide_name(file).c_str());
   std::string temp;
   HANDLE created = INVALID_HANDLE_VALUE;
   DWORD err = 0;
   for (int n = 0; created == INVALID_HANDLE_VALUE && n < 100; n++) {
      temp = new_file_name(file, GetCurrentProcessId(), n);
      created = open_file(temp, GENERIC_WRITE, 0, CREATE_NEW);
      err = GetLastError();
      if (created == INVALID_HANDLE_VALUE && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)
         break;
   }
   Handle h(created);
   if (!h.ok()) {
      reason = "cannot create a new file beside it: " + error_text(err);
      return folder_refuses(err) ? Replaced::no_room_beside : Replaced::failed;
   }
   const char *failed = nullptr;
   if (!write_all_at(h.get(), content, 0))
      failed = "cannot write the new content";
   else if (!FlushFileBuffers(h.get()))
      failed = "cannot flush the new content to the disk";
   err = GetLastError();
   if (!h.close() && !failed) {
      failed = "cannot write the new content";
      err = GetLastError();
   }
   /* the new file takes the old one's place with its attributes */
   if (!failed && old_attrs != INVALID_FILE_ATTRIBUTES)
      SetFileAttributesW(wide_name(temp).c_str(), old_attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
   bool rename_refused = false;
   if (!failed && !MoveFileExW(wide_name(temp).c_str(), wide_name(file).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      failed = "cannot put the new file in place";
      err = GetLastError();
      rename_refused = err == ERROR_ACCESS_DENIED;
   }
   if (failed) {
      DeleteFileW(wide_name(temp).c_str());
      reason = std::string(failed) + ": " + error_text(err);
      return rename_refused ? Replaced::no_room_beside : Replaced::failed;
   }
   return Replaced::done;
}

bool platform_write_in_place(const std::string &file, const std::string &old, const std::string &content,
                             std::string &reason)
{
   Handle h(open_file(file, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
   if (!h.ok()) {
      reason = "cannot open it for writing: " + error_text(GetLastError());
      return false;
   }
   /* A longer content gets its room first, so that no write of it can
    * fail for want of space once the old bytes are being overwritten. */
   if (content.size() > old.size() && !set_length(h.get(), (long long)content.size())) {
      DWORD err = GetLastError();
      set_length(h.get(), (long long)old.size());
      reason = "cannot make room for the new content: " + error_text(err);
      return false;
   }
   const char *failed = nullptr;
   if (!write_all_at(h.get(), content, 0) || !set_length(h.get(), (long long)content.size()))
      failed = "cannot write the new content";
   else if (!FlushFileBuffers(h.get()))
      failed = "cannot flush the new content to the disk";
   DWORD err = GetLastError();
   if (failed) {
      /* the old bytes go back where they were */
      bool restored = write_all_at(h.get(), old, 0) && set_length(h.get(), (long long)old.size()) &&
                      FlushFileBuffers(h.get());
      reason = std::string(failed) + ": " + error_text(err) + (restored ? "" : "; the old content could not be put back");
      return false;
   }
   if (!h.close()) {
      reason = "cannot write the new content: " + error_text(GetLastError());
      return false;
   }
   return true;
}

void platform_remove_stale_new_files(const std::string &file)
{
   const std::string prefix = base_name(file) + ".new-";
   std::string folder = file.substr(0, file.size() - base_name(file).size());
   WIN32_FIND_DATAW found;
   HANDLE find = FindFirstFileW(wide_name(file + ".new-*").c_str(), &found);
   if (find == INVALID_HANDLE_VALUE)
      return;
   do {
      std::string name = utf8_name(found.cFileName);
      if (name.compare(0, prefix.size(), prefix) != 0 ||
          (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
         continue;
      DWORD pid = (DWORD)pid_of_new_file(name.c_str() + prefix.size());
      if (pid == 0 || pid == GetCurrentProcessId() || running(pid))
         continue;
      DeleteFileW(wide_name(folder + name).c_str());
   } while (FindNextFileW(find, &found));
   FindClose(find);
}

/* Windows has no signal for a file size limit: a write fails by itself. */
struct FileSizeSignalIgnored::Saved {};

FileSizeSignalIgnored::FileSizeSignalIgnored() = default;

FileSizeSignalIgnored::~FileSizeSignalIgnored() = default;
