/* Reading setup.cfg and putting a new content in its place: the calls that
 * differ between systems (platform_files_posix.cpp, platform_files_windows.cpp).
 * Names are UTF-8. */
#ifndef PLATFORM_FILES_H
#define PLATFORM_FILES_H

#include <memory>
#include <string>

/* Far beyond any settings file; keeps Allegro's int lengths whole. */
constexpr long long MAX_SETTINGS_SIZE = 64 << 20;

/* The line break that Allegro's configuration writer puts after each line
 * on this system. */
extern const char CONFIG_LINE_END[];

enum class FileRead { ok, missing, failed };

/* The whole content of a regular file of at most MAX_SETTINGS_SIZE bytes. */
FileRead platform_read_file(const std::string &name, std::string &content, std::string &reason);

enum class FileKind { missing, regular, other };

/* What is there under the name; size is set for a regular file. */
FileKind platform_file_kind(const std::string &name, long long &size);

/* The file a link leads to, or name itself when it is no link.  The file
 * need not be there yet: a save then makes it. */
std::string platform_link_target(const std::string &name);

/* Whether the file has other names (hard links) than this one. */
bool platform_has_other_names(const std::string &file);

/* Whether the existing file may be written; a file marked read-only stays
 * as it is, also for root. */
bool platform_file_writable(const std::string &file, std::string &reason);

enum class Replaced { done, failed, no_room_beside };

/* A new file beside the old one (file.new-<pid>-<n>) with the whole
 * content, flushed to the disk, renamed over it: the name always leads to
 * a complete file, with the old one's permissions.  no_room_beside: the
 * folder refuses a new file (the old one is untouched then). */
Replaced platform_replace_file(const std::string &file, const std::string &content, std::string &reason);

/* Overwrites the existing file where it is, every write checked and
 * flushed to the disk; on failure the old content is written back. */
bool platform_write_in_place(const std::string &file, const std::string &old, const std::string &content,
                             std::string &reason);

/* Removes the new files that earlier runs left beside file when they died
 * during a save; never one of a program still running. */
void platform_remove_stale_new_files(const std::string &file);

/* While one lives, a file size limit fails a write instead of ending the
 * program. */
class FileSizeSignalIgnored {
public:
   FileSizeSignalIgnored();
   ~FileSizeSignalIgnored();
   FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
   FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;
private:
   struct Saved;   /* what the system had before */
   std::unique_ptr<Saved> old;
};

#endif
