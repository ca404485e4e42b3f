#pragma once
// Texts are UTF-8 inside the program and UTF-16 at every Win32 call. Invalid input is replaced
// (U+FFFD), never refused.

#include <string>
#include <string_view>

namespace velior {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace velior
