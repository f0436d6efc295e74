/*
 * Splits file names into folder and base name at the index platform_file_name_start reports, and
 * builds and parses the "file.new-<pid>-<n>" names of the files a save writes beside the file.
 */
#include "file_name.h"
#include "platform.h"
#include <cstdint>

std::string folder_of(const std::string &file)
{
   size_t start = platform_file_name_start(file);
   if (start == 0)
      return ".";
   /* without the separator, but a root keeps it ("/", "C:\") and a
    * drive has none ("C:") */
   std::string folder = file.substr(0, start);
   size_t rest = start - 1;
   // A bare root such as "/" (rest 0) or a name ending in ':' keeps its last character.
   if (folder.back() != ':' && rest > 0 && platform_file_name_start(folder.substr(0, rest)) != rest)
      folder.pop_back();
   return folder;
}

std::string base_name(const std::string &file)
{
   return file.substr(platform_file_name_start(file));
}

std::string new_file_name(const std::string &file, unsigned long pid, int n)
{
   return file + ".new-" + std::to_string(pid) + "-" + std::to_string(n);
}

unsigned long pid_of_new_file(const char *tail)
{
   unsigned long long pid = 0;
   const char *p = tail;
   // At most ten digits are read, so pid can't overflow its 64 bits.
   for (; *p >= '0' && *p <= '9' && p - tail < 10; p++)
      pid = pid * 10 + (unsigned)(*p - '0');
   // Examples: "123-4" gives 123; "123-", "-4", "0-4" give 0.
   if (p == tail || *p != '-' || !p[1] || pid == 0 || pid > INT32_MAX)
      return 0;
   for (p++; *p; p++)
      if (*p < '0' || *p > '9')
         return 0;
   return (unsigned long)pid;
}
