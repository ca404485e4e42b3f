#pragma once
// Paths are UTF-8 text inside the program. std::filesystem takes a plain std::string in the
// system's narrow code page, which on Windows is not UTF-8; built from UTF-8 code units the path is
// right on both platforms (on Linux the bytes pass through as they are).

#include <filesystem>
#include <string>
#include <string_view>

namespace velior {

inline std::filesystem::path PathFromUtf8(std::string_view path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The last part of a UTF-8 path, the file's name without its folder, as UTF-8.
inline std::string Utf8FileName(std::string_view path)
{
    const std::u8string name = PathFromUtf8(path).filename().u8string();
    return {name.begin(), name.end()};
}

}  // namespace velior
