/* What the Windows files of the platform layer share: names in UTF-8 for
 * the tool, in UTF-16 for the system's wide-character calls. */
#ifndef PLATFORM_WINDOWS_H
#define PLATFORM_WINDOWS_H

#include <string>

std::wstring wide_name(const std::string &utf8);
std::string utf8_name(const wchar_t *wide);

/* The system's text for an error code (GetLastError), in UTF-8. */
std::string error_text(unsigned long error);

#endif
