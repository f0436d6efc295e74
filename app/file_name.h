/* Parts of file names, the same on every system: where the folder part
 * ends is the platform's (platform_file_name_start). */
#ifndef FILE_NAME_H
#define FILE_NAME_H

#include <string>

/* The folder part of a file name: "." for a bare name, the root itself
 * ("/", "C:\") for a file in a root. */
std::string folder_of(const std::string &file);

/* The name without its folder. */
std::string base_name(const std::string &file);

/* The new file that a save of file writes beside it before it takes the
 * file's place: file.new-<pid>-<n>. */
std::string new_file_name(const std::string &file, unsigned long pid, int n);

/* The pid in the "<pid>-<n>" that follows "file.new-", or 0 when the text
 * is not of that form. */
unsigned long pid_of_new_file(const char *tail);

#endif
