#pragma once
// Writing a whole buffer to an open file, in as many writes as the system takes: one function per
// platform (write_all_posix.cpp, write_all_win32.cpp) for the files the program writes itself.

#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velior {

#ifdef _WIN32
// False with GetLastError set (ERROR_WRITE_FAULT when the system took nothing).
bool WriteAll(HANDLE file, std::string_view bytes);
#else
// False with errno set (EIO when the system took nothing); an interrupted write is taken again.
bool WriteAll(int fd, std::string_view bytes);
#endif

}  // namespace velior
