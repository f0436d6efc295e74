/* setup.cfg on Windows: the calls beneath the save policy, with
 * wide-character calls for every name (a folder like "Spiele-Übersicht"),
 * binary I/O and a new file put in place with MoveFileExW. */
#include "platform_file_calls.h"
#include "file_name.h"
#include "platform_windows.h"
#include <algorithm>
#include <windows.h>

const char CONFIG_LINE_END[] = "\r\n";

namespace {

// Owns a HANDLE and closes it when it goes. close may be called early to learn whether CloseHandle
// succeeded; after that, a second call or the destructor does nothing.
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
   // The UTF-8 name is widened so that any name opens; there are no security attributes and no
   // template file.
   return CreateFileW(wide_name(name).c_str(), access, share, nullptr, how, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool missing_error(DWORD err)
{
   // A missing folder on the way means, as a missing file does, that the name leads nowhere.
   return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

bool running(DWORD pid)
{
   // A process that can't be opened for any reason but refused access counts as gone. One that
   // opens counts as running only while its exit code is STILL_ACTIVE.
   HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
   if (!p)
      return GetLastError() == ERROR_ACCESS_DENIED;   /* it runs, under another user */
   DWORD code = 0;
   bool alive = GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
   CloseHandle(p);
   return alive;
}

} // namespace

namespace sys {

namespace {

HANDLE handle_of(SystemFile file)
{
   return (HANDLE)file;
}

SystemFile file_of(HANDLE h)
{
   return h == INVALID_HANDLE_VALUE ? NO_FILE : (SystemFile)h;
}

} // namespace

SystemError last_error(void)
{
   return GetLastError();
}

std::string error_text(SystemError err)
{
   // Hands the code to the error_text outside this namespace.
   return ::error_text(err);
}

FileRead open_to_read(const std::string &name, SystemFile &file, long long &size, std::string &reason)
{
   // The size stays -1, so read_all reserves nothing and the content grows as it is read.
   size = -1;
   /* only a name that leads nowhere is a missing file: a file that can't
    * be looked at (refused, in use, a failing disk) must not be taken for
    * none, or a save would build its content from nothing */
   WIN32_FILE_ATTRIBUTE_DATA a;
   if (!GetFileAttributesExW(wide_name(name).c_str(), GetFileExInfoStandard, &a)) {
      DWORD err = GetLastError();
      reason = error_text(err);
      return missing_error(err) ? FileRead::missing : FileRead::failed;
   }
   // A folder or a device fails here, before any open.
   if (a.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      reason = "it is not a regular file";
      return FileRead::failed;
   }
   // The name may vanish between the look and the open, which still reads as missing.
   file = file_of(open_file(name, GENERIC_READ, SHARE_ALL, OPEN_EXISTING));
   if (file == NO_FILE) {
      DWORD err = GetLastError();
      reason = error_text(err);
      return missing_error(err) ? FileRead::missing : FileRead::failed;
   }
   // Catches what the attributes don't show, such as a pipe or a console under the name.
   if (GetFileType(handle_of(file)) != FILE_TYPE_DISK) {
      reason = "it is not a regular file";
      return FileRead::failed;
   }
   return FileRead::ok;
}

long long read_some(SystemFile file, char *buf, size_t count)
{
   DWORD n = 0;
   // Each call asks for at most 1 MiB, which fits a DWORD; read_all's 64 KiB buffer stays below
   // that. Success with 0 bytes is the end of the file.
   if (!ReadFile(handle_of(file), buf, (DWORD)std::min<size_t>(count, 1 << 20), &n, nullptr))
      return -1;
   return n;
}

SystemFile open_to_write(const std::string &name)
{
   // Shared only for reading: while it is overwritten in place, no other program may open it to
   // write or delete, and the open fails if one already writes it.
   return file_of(open_file(name, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
}

SystemFile create_new(const std::string &name, SystemError &err, bool &taken)
{
   // Share mode 0 keeps others out until it is closed, and CREATE_NEW fails on any name already
   // there.
   HANDLE h = open_file(name, GENERIC_WRITE, 0, CREATE_NEW);
   err = GetLastError();
   // Either code counts as taken, so platform_replace_file tries the next number.
   taken = h == INVALID_HANDLE_VALUE && (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS);
   return file_of(h);
}

bool write_all_at(SystemFile file, const std::string &content, long long at)
{
   HANDLE h = handle_of(file);
   LARGE_INTEGER pos;
   pos.QuadPart = at;
   // The position is set once, and each WriteFile goes on where the last one stopped.
   if (!SetFilePointerEx(h, pos, nullptr, FILE_BEGIN))
      return false;
   size_t done = 0;
   while (done < content.size()) {
      // Chunks of at most 1 MiB: 3 MiB goes in three writes. A write of 0 bytes fails the loop
      // instead of spinning it.
      DWORD chunk = (DWORD)std::min<size_t>(content.size() - done, 1 << 20), n = 0;
      if (!WriteFile(h, content.data() + done, chunk, &n, nullptr) || n == 0)
         return false;
      done += n;
   }
   return true;
}

bool set_length(SystemFile file, long long length)
{
   LARGE_INTEGER pos;
   pos.QuadPart = length;
   // The file ends at the position set, whether that grows or shrinks it.
   return SetFilePointerEx(handle_of(file), pos, nullptr, FILE_BEGIN) && SetEndOfFile(handle_of(file));
}

bool make_room(SystemFile file, long long length, SystemError &err)
{
   // Growing the end reserves the room. The error is read at once, before another call can change
   // it, and the caller looks at it only on failure.
   bool made = set_length(file, length);
   err = GetLastError();
   return made;
}

bool flush(SystemFile file)
{
   return FlushFileBuffers(handle_of(file));
}

bool close_file(SystemFile file)
{
   return CloseHandle(handle_of(file));
}

OldRights rights_of(const std::string &file)
{
   OldRights rights;
   DWORD attrs = GetFileAttributesW(wide_name(file).c_str());
   if (attrs != INVALID_FILE_ATTRIBUTES)
      rights = { true, attrs, 0, 0 };
   return rights;
}

void give_rights_open(const OldRights &, SystemFile)
{
}

// Given by name once the file is closed. Only the hidden and archive bits pass on, so read-only,
// system and other bits are dropped.
void give_rights_closed(const OldRights &rights, const std::string &to)
{
   /* the new file takes the old one's place with its attributes */
   if (rights.known)
      SetFileAttributesW(wide_name(to).c_str(), rights.mode & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

unsigned long process_id(void)
{
   return GetCurrentProcessId();
}

bool folder_refuses(SystemError err)
{
   // Access denied or a write-protected medium makes platform_replace_file return no_room_beside.
   return err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT;
}

bool rename_over(const std::string &from, const std::string &to, SystemError &err, bool &refused)
{
   // REPLACE_EXISTING lets the new file take the old name, and WRITE_THROUGH returns only once the
   // move is on the disk.
   if (MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
   err = GetLastError();
   // Only access denied counts as refused here; a write-protected medium does not.
   refused = err == ERROR_ACCESS_DENIED;
   return false;
}

void remove_file(const std::string &name)
{
   DeleteFileW(wide_name(name).c_str());
}

/* MOVEFILE_WRITE_THROUGH has made the rename last. */
void flush_folder(const std::string &)
{
}

} // namespace sys

FileKind platform_file_kind(const std::string &name, long long &size)
{
   WIN32_FILE_ATTRIBUTE_DATA a;
   if (!GetFileAttributesExW(wide_name(name).c_str(), GetFileExInfoStandard, &a))
      return FileKind::missing;
   if (a.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
      return FileKind::other;
   // The size comes in two 32-bit halves.
   size = ((long long)a.nFileSizeHigh << 32) | a.nFileSizeLow;
   return FileKind::regular;
}

std::string platform_link_target(const std::string &name)
{
   // Only a reparse point is followed; any other name, or one that can't be looked at, is its own
   // target.
   DWORD attrs = GetFileAttributesW(wide_name(name).c_str());
   if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT))
      return name;
   // Access 0 opens only to query, and the open goes through the link to the file it ends at; a
   // target that isn't there fails the open, and name itself is returned.
   Handle h(open_file(name, 0, SHARE_ALL, OPEN_EXISTING));
   wchar_t target[32768];
   DWORD n = h.ok() ? GetFinalPathNameByHandleW(h.get(), target, 32768, FILE_NAME_NORMALIZED) : 0;
   // 0 is failure, and n at or above the buffer size is the length needed, too long for it.
   if (n == 0 || n >= 32768)
      return name;
   // "\\?\C:\Games\setup.cfg" becomes "C:\Games\setup.cfg", while a "\\?\UNC\" name keeps its
   // prefix because its sixth character is no colon.
   std::string file = utf8_name(target);
   /* "\\?\C:\..." names a local drive as "C:\..." does */
   if (file.compare(0, 4, "\\\\?\\") == 0 && file.size() > 6 && file[5] == ':')
      file.erase(0, 4);
   return file;
}

bool platform_has_other_names(const std::string &file)
{
   // A file that can't be opened counts as having no other names.
   Handle h(open_file(file, 0, SHARE_ALL, OPEN_EXISTING));
   BY_HANDLE_FILE_INFORMATION info;
   return h.ok() && GetFileInformationByHandle(h.get(), &info) && info.nNumberOfLinks > 1;
}

bool platform_file_writable(const std::string &file, std::string &reason)
{
   DWORD attrs = GetFileAttributesW(wide_name(file).c_str());
   // The read-only attribute refuses at once, whatever the rights.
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

void platform_remove_stale_new_files(const std::string &file)
{
   const std::string prefix = base_name(file) + ".new-";
   // The folder keeps its trailing separator, so folder + name is a full path; for a bare name it
   // is empty.
   std::string folder = file.substr(0, file.size() - base_name(file).size());
   WIN32_FIND_DATAW found;
   HANDLE find = FindFirstFileW(wide_name(file + ".new-*").c_str(), &found);
   if (find == INVALID_HANDLE_VALUE)
      return;
   do {
      std::string name = utf8_name(found.cFileName);
      // The prefix is checked again on the long name returned. Folders and reparse points are
      // never removed.
      if (name.compare(0, prefix.size(), prefix) != 0 ||
          (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
         continue;
      DWORD pid = (DWORD)pid_of_new_file(name.c_str() + prefix.size());
      // The files of this process, of any running process, and of pid 0 are left alone.
      if (pid == 0 || pid == GetCurrentProcessId() || running(pid))
         continue;
      // A failing delete is ignored, and the file stays.
      DeleteFileW(wide_name(folder + name).c_str());
   } while (FindNextFileW(find, &found));
   FindClose(find);
}

/* Windows has no signal for a file size limit: a write fails by itself. */
struct FileSizeSignalIgnored::Saved {};

FileSizeSignalIgnored::FileSizeSignalIgnored() = default;

FileSizeSignalIgnored::~FileSizeSignalIgnored() = default;
