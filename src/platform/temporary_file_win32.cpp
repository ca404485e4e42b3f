#include <windows.h>

#include <random>

#include "platform/system_error_win32.h"
#include "platform/temporary_file.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

constexpr int kNameTries = 100;

HANDLE AsHandle(std::intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

TemporaryFile::TemporaryFile()
{
    // The user's own temporary folder, which other users cannot read.
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) {
        error = LastWin32Error();
        return;
    }
    folder.resize(length);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int i = 0; i < kNameTries; ++i) {
        const std::wstring name = folder + L"velior-" + std::to_wstring(random()) + L".tmp";
        // CREATE_NEW: a name nobody has, so that nothing already there is opened.
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file = reinterpret_cast<std::intptr_t>(handle);
            path = Utf8FromWide(name);
            removeAtEnd = path;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    error = LastWin32Error();
}

TemporaryFile::~TemporaryFile()
{
    if (file != -1) CloseHandle(AsHandle(file));
    if (!removeAtEnd.empty()) DeleteFileW(WideFromUtf8(removeAtEnd).c_str());
}

bool TemporaryFile::Append(std::string_view bytes)
{
    while (!error && !bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(AsHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            error = LastWin32Error();
        bytes.remove_prefix(written);
    }
    return !error;
}

bool TemporaryFile::Finish()
{
    // Readers open the file by its path, which the open handle (no sharing) would refuse.
    if (file != -1 && !CloseHandle(AsHandle(file)) && !error) error = LastWin32Error();
    file = -1;
    return !error;
}

}  // namespace velior
