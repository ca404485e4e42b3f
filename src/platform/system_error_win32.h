#pragma once
// Win32 error codes as std::error_code. The message is the system's own text, in Russian where
// Windows has it, as UTF-8 (FormatMessageW). Each code the program tells apart also compares equal
// to its std::errc, so callers judge errors alike on both platforms; in particular a COM port held
// by another program (ERROR_ACCESS_DENIED, as Windows reports it) is device_or_resource_busy.

#include <system_error>

namespace velior {

const std::error_category& Win32Category();
std::error_code Win32Error(unsigned long code);
std::error_code LastWin32Error();  // GetLastError() of this thread

}  // namespace velior
