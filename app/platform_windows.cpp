/* The tool on Windows: Allegro's GDI window, wide-character names. */
#include "platform.h"
#include "platform_windows.h"
#include <allegro.h>
#include <winalleg.h>
#include <clocale>
#include <csignal>
#include <cstdio>

std::wstring wide_name(const std::string &utf8)
{
   if (utf8.empty())
      return {};
   int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
   std::wstring w((size_t)n, L'\0');
   MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), w.data(), n);
   return w;
}

std::string utf8_name(const wchar_t *wide)
{
   int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
   if (n <= 1)
      return {};
   std::string s((size_t)n, '\0');
   WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
   s.pop_back();   /* the terminating NUL */
   return s;
}

std::string error_text(unsigned long error)
{
   wchar_t *text = nullptr;
   DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                            nullptr, (DWORD)error, 0, (LPWSTR)&text, 0, nullptr);
   std::string s = n && text ? utf8_name(text) : "error " + std::to_string(error);
   if (text)
      LocalFree(text);
   /* one line, without the full stop: it is part of a sentence */
   while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
      s.pop_back();
   return s;
}

int platform_windowed_driver(void)
{
   return GFX_GDI;
}

void platform_catch_stop_signals(void (*handler)(int))
{
   signal(SIGINT, handler);
   signal(SIGTERM, handler);
}

const char *platform_no_system_reason(void)
{
   return "Allegro found no system driver";
}

void platform_report_failure(const std::string &text)
{
   fprintf(stderr, "%s\n", text.c_str());
   /* a GUI program has no console: the user sees a message box */
   if (system_driver && system_driver->message)
      allegro_message("%s\n", text.c_str());
   else
      MessageBoxW(nullptr, wide_name(text).c_str(), L"setup", MB_OK | MB_ICONERROR);
}

void platform_select_file_names(void)
{
   /* Allegro turns the tool's UTF-8 names into UTF-16 for the system's
    * wide-character calls by itself (its default on Windows). */
}

bool platform_executable_name(std::string &name)
{
   for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
      std::wstring buf(size, L'\0');
      DWORD n = GetModuleFileNameW(nullptr, buf.data(), size);
      if (n == 0)
         return false;
      if (n < size) {
         buf.resize(n);
         name = utf8_name(buf.c_str());
         return !name.empty();
      }
   }
   return false;
}

size_t platform_file_name_start(const std::string &path)
{
   size_t sep = path.find_last_of("/\\");
   /* "C:setup.cfg" is in the current folder of drive C */
   if (sep == std::string::npos && path.size() >= 2 && path[1] == ':')
      return 2;
   return sep == std::string::npos ? 0 : sep + 1;
}

size_t platform_max_file_name(void)
{
   /* MAX_PATH counts UTF-16 units, never more than the UTF-8 bytes */
   return MAX_PATH - 1;
}

struct NumbersWithDot::Saved {
   int per_thread;
   std::string numeric;
};

/* Nothing in the tool selects the desktop's locale on Windows, but a
 * library or a hook DLL may: the guard selects C's numbers for this thread
 * alone and puts back what it found. */
NumbersWithDot::NumbersWithDot() : old(std::make_unique<Saved>())
{
   old->per_thread = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
   const char *numeric = setlocale(LC_NUMERIC, nullptr);
   old->numeric = numeric ? numeric : "C";
   setlocale(LC_NUMERIC, "C");
}

NumbersWithDot::~NumbersWithDot()
{
   setlocale(LC_NUMERIC, old->numeric.c_str());
   _configthreadlocale(old->per_thread);
}
