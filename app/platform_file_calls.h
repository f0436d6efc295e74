/* The system calls beneath the save policy of platform_files_common.cpp,
 * one set per system (platform_files_posix.cpp, platform_files_windows.cpp).
 * Names are UTF-8. */
#ifndef PLATFORM_FILE_CALLS_H
#define PLATFORM_FILE_CALLS_H

#include "platform_files.h"
#include <cstdint>
#include <string>

/* In a namespace of their own: names like flush and close_file are
 * common. */
namespace sys {

/* An open file: a file descriptor or a HANDLE; -1 is none on both. */
using SystemFile = std::intptr_t;
constexpr SystemFile NO_FILE = -1;

/* errno or GetLastError */
using SystemError = unsigned long;
SystemError last_error(void);
std::string error_text(SystemError err);

/* Opens a file to read it; missing only where the name leads nowhere, not
 * when it can't be looked at.  size is set where the system tells it
 * before reading, else -1.  On failure reason says why. */
FileRead open_to_read(const std::string &name, SystemFile &file, long long &size, std::string &reason);

/* Reads at most count bytes; 0 at the end of the file, -1 on failure. */
long long read_some(SystemFile file, char *buf, size_t count);

/* Opens an existing file to overwrite it in place. */
SystemFile open_to_write(const std::string &name);

/* Makes a new file under a name not taken yet; taken is set where the
 * name was. */
SystemFile create_new(const std::string &name, SystemError &err, bool &taken);

bool write_all_at(SystemFile file, const std::string &content, long long at);
bool set_length(SystemFile file, long long length);
/* Gives the file room for length bytes, which a write then can't lack. */
bool make_room(SystemFile file, long long length, SystemError &err);
/* Flushes the file's content to the disk. */
bool flush(SystemFile file);
bool close_file(SystemFile file);

/* The old file's rights, given to the new file that replaces it: each
 * system gives them where it can, once the new file is open or once it
 * is written and closed. */
struct OldRights {
   bool known = false;
   unsigned long mode = 0, owner = 0, group = 0;   /* on Windows: mode holds the attributes */
};
OldRights rights_of(const std::string &file);
void give_rights_open(const OldRights &rights, SystemFile to);
void give_rights_closed(const OldRights &rights, const std::string &to);

unsigned long process_id(void);

/* The folder refuses a new file there: the file may still take a write. */
bool folder_refuses(SystemError err);
/* Puts the new file in the old one's place; refused: the folder or the
 * file's name refuses it. */
bool rename_over(const std::string &from, const std::string &to, SystemError &err, bool &refused);
void remove_file(const std::string &name);
/* Makes a rename in the file's folder last. */
void flush_folder(const std::string &file);

} // namespace sys

#endif
