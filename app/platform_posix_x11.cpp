/* The tool on a POSIX system with X11. */
#include "platform.h"
#include <allegro.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

int platform_windowed_driver(void)
{
   return GFX_AUTODETECT_WINDOWED;
}

void platform_catch_stop_signals(void (*handler)(int))
{
   struct sigaction act = {};
   act.sa_handler = handler;
   sigemptyset(&act.sa_mask);
   /* a save under way goes on through its reads and writes */
   act.sa_flags = SA_RESTART;
   /* SIGQUIT too: the library's own handler would end the program at once,
    * in the middle of a save */
   for (int sig : { SIGTERM, SIGINT, SIGHUP, SIGQUIT })
      sigaction(sig, &act, nullptr);
}

const char *platform_no_system_reason(void)
{
   static char reason[256];
   const char *display = getenv("DISPLAY");
   if (!display || !*display)
      return "no X display: DISPLAY is not set";
   snprintf(reason, sizeof reason, "cannot connect to the X display \"%s\"", display);
   return reason;
}

void platform_report_failure(const std::string &text)
{
   fprintf(stderr, "%s\n", text.c_str());
}

void platform_select_file_names(void)
{
   /* byte for byte, not re-encoded: a folder's name need not be UTF-8 */
   set_filename_encoding(U_UTF8);
}

bool platform_executable_name(std::string &name)
{
#ifdef __linux__
   /* Allegro's own get_executable_name reads this link into 1024 bytes and
    * re-encodes bytes above 127, which gives a wrong name for a long or
    * non-ASCII folder. */
   for (size_t size = 1024; size <= 65536; size *= 2) {
      name.assign(size, '\0');
      ssize_t n = readlink("/proc/self/exe", name.data(), size);
      if (n < 0)
         break;
      if ((size_t)n < size) {
         name.resize((size_t)n);
         return true;
      }
   }
#endif
   /* Allegro cuts the name at 1023 bytes without saying so. */
   char buf[1024] = "";
   get_executable_name(buf, sizeof buf);
   name = buf;
   return !name.empty() && name.size() < sizeof buf - 1;
}

size_t platform_file_name_start(const std::string &path)
{
   size_t slash = path.find_last_of('/');
   return slash == std::string::npos ? 0 : slash + 1;
}

size_t platform_max_file_name(void)
{
   return PATH_MAX - 1;
}

struct NumbersWithDot::Saved {
   locale_t locale;
};

NumbersWithDot::NumbersWithDot() : old(std::make_unique<Saved>())
{
   /* the C locale, made once and shared by every guard */
   static const locale_t c_numbers = newlocale(LC_ALL_MASK, "C", (locale_t)0);
   /* without it (out of memory) the thread keeps its locale: (locale_t)0
    * only asks */
   old->locale = uselocale(c_numbers);
}

NumbersWithDot::~NumbersWithDot()
{
   uselocale(old->locale);
}
