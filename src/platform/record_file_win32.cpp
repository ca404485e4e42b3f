#include <windows.h>

#include <algorithm>

#include "platform/record_file.h"
#include "platform/system_error_win32.h"
#include "platform/utf8_path.h"

namespace velior {
namespace {

// WriteFile takes a DWORD count.
constexpr std::size_t kMostBytesAWrite = 1u << 30;

HANDLE AsHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// A link (any reparse point that is not a folder) at the name goes; it is never opened.
void RemoveLink(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        DeleteFileW(path.c_str());
}

HANDLE OpenFile(const std::wstring& path, DWORD access, DWORD disposition)
{
    // FILE_SHARE_WRITE: another program may append to the history at the same time.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

RecordFile::~RecordFile()
{
    Close();
}

bool RecordFile::Open(const std::string& path, Mode mode, std::error_code& error)
{
    Close();
    error.clear();
    const std::wstring name = PathFromUtf8(path).wstring();
    HANDLE file = INVALID_HANDLE_VALUE;
    switch (mode) {
        case Mode::NEW_FILE:
            file = OpenFile(name, GENERIC_WRITE, CREATE_NEW);
            created = file != INVALID_HANDLE_VALUE;
            break;
        case Mode::REPLACE:
            RemoveLink(name);
            file = OpenFile(name, GENERIC_WRITE, CREATE_ALWAYS);
            created = file != INVALID_HANDLE_VALUE;
            break;
        case Mode::APPEND:
            RemoveLink(name);
            // FILE_APPEND_DATA alone: every write goes to the end of the file, whoever else appends.
            file = OpenFile(name, FILE_APPEND_DATA, CREATE_NEW);
            created = file != INVALID_HANDLE_VALUE;
            if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
                file = OpenFile(name, FILE_APPEND_DATA, OPEN_EXISTING);
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = LastWin32Error();
        return false;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool RecordFile::IsOpen() const
{
    return handle != -1;
}

bool RecordFile::Write(std::string_view record, std::error_code& error)
{
    error.clear();
    while (!record.empty()) {
        DWORD written = 0;
        const auto count = static_cast<DWORD>(std::min(record.size(), kMostBytesAWrite));
        if (!WriteFile(AsHandle(handle), record.data(), count, &written, nullptr) || written == 0) {
            error = written == 0 && GetLastError() == ERROR_SUCCESS ? Win32Error(ERROR_WRITE_FAULT) : LastWin32Error();
            return false;
        }
        record.remove_prefix(written);
    }
    return true;
}

void RecordFile::Close()
{
    if (handle != -1) CloseHandle(AsHandle(handle));
    handle = -1;
}

}  // namespace velior
