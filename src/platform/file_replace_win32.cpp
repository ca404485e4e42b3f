#include <windows.h>
// windows.h names its own ReplaceFile function by this macro; ours is meant here.
#undef ReplaceFile

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/file_replace.h"
#include "platform/system_error_win32.h"
#include "platform/utf8_path.h"
#include "platform/write_all.h"

namespace velior {
namespace {

constexpr int kNameTries = 100;

// Windows refuses to move a file over a folder as "access denied", which would read as a busy file.
bool IsFolder(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::error_code& error)
{
    error.clear();
    const std::filesystem::path target = PathFromUtf8(path);
    const std::wstring stem = (target.parent_path() / (L"." + target.filename().wstring())).wstring();

    // A name nobody has, taken with CREATE_NEW so that nothing already there (a link) is opened.
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kNameTries && file == INVALID_HANDLE_VALUE; ++i) {
        temporary = stem + L"." + std::to_wstring(random() % 1000000000u) + L".tmp";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = LastWin32Error();
        return false;
    }
    const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
    if (!written) error = LastWin32Error();
    if (!CloseHandle(file) && written) error = LastWin32Error();
    // Moving over the name replaces a link standing there; it does not follow it.
    if (!error && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = IsFolder(target) ? std::make_error_code(std::errc::is_a_directory) : LastWin32Error();
    if (error) DeleteFileW(temporary.c_str());
    return !error;
}

}  // namespace velior
