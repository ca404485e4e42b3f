#include <windows.h>

#include <algorithm>
#include <thread>

#include "platform/record_file.h"
#include "platform/system_error_win32.h"
#include "platform/utf8_path.h"
#include "platform/write_all.h"

namespace velior {

const TextForm kNativeTextForm{kUtf8ByteOrderMark, "\r\n"};

namespace {

// WriteFile and ReadFile take a DWORD count.
constexpr std::size_t kMostBytesAWrite = 1u << 30;
constexpr std::chrono::milliseconds kLockRetry{10};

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
    // FILE_FLAG_OVERLAPPED is not asked: a disk file is written in place, and a pipe or a console
    // opened by mistake is refused before anything is written or read.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

OVERLAPPED At(std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// The whole file, every byte a file can have; waited for a bounded time, so that a lock held for
// ever cannot hold our journal's thread, and with it the program's end, for ever.
bool LockExclusive(HANDLE file)
{
    const auto until = std::chrono::steady_clock::now() + kRecordLockWait;
    for (;;) {
        OVERLAPPED whole = At(0);
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
            return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kLockRetry);
    }
}

void Unlock(HANDLE file)
{
    OVERLAPPED whole = At(0);
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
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
            // Emptied only once it is known to be a disk file.
            file = OpenFile(name, GENERIC_WRITE, OPEN_ALWAYS);
            created = file != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
            break;
        case Mode::APPEND:
            RemoveLink(name);
            // CREATE_NEW first, so that of two programs starting the file at once one only sees it new.
            file = OpenFile(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
            created = file != INVALID_HANDLE_VALUE;
            if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
                file = OpenFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = LastWin32Error();
        return false;
    }
    // A pipe (\\.\pipe\...), a console (CON) or a device (NUL) is no file to keep records in.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        error = std::make_error_code(std::errc::not_supported);
        return false;
    }
    if (mode == Mode::REPLACE && !SetEndOfFile(file)) {
        error = LastWin32Error();
        CloseHandle(file);
        return false;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool RecordFile::IsOpen() const
{
    return handle != -1;
}

bool RecordFile::ReadStart(std::size_t count, std::string& bytes, std::error_code& error)
{
    error.clear();
    bytes.assign(std::min(count, kMostBytesAWrite), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        OVERLAPPED at = At(got);
        DWORD read = 0;
        if (!ReadFile(AsHandle(handle), bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &read, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            error = LastWin32Error();
            return false;
        }
        if (read == 0) break;
        got += read;
    }
    bytes.resize(got);
    return true;
}

bool RecordFile::Write(std::string_view record, std::error_code& error, std::string_view ifEmpty)
{
    error.clear();
    const HANDLE file = AsHandle(handle);
    if (!LockExclusive(file)) {
        error = GetLastError() == ERROR_LOCK_VIOLATION ? std::make_error_code(std::errc::device_or_resource_busy)
                                                        : LastWin32Error();
        return false;
    }
    // Under the lock the file's end is ours alone until the record is written or taken back.
    LARGE_INTEGER before{};
    bool written = GetFileSizeEx(file, &before) && SetFilePointerEx(file, before, nullptr, FILE_BEGIN);
    if (written) {
        std::string both;
        if (before.QuadPart == 0 && !ifEmpty.empty()) {
            both.reserve(ifEmpty.size() + record.size());
            both.append(ifEmpty).append(record);
            record = both;
        }
        written = WriteAll(file, record);
        if (!written) {
            error = LastWin32Error();
            if (SetFilePointerEx(file, before, nullptr, FILE_BEGIN)) SetEndOfFile(file);
        }
    } else {
        error = LastWin32Error();
    }
    Unlock(file);
    return written;
}

void RecordFile::Close()
{
    if (handle != -1) CloseHandle(AsHandle(handle));
    handle = -1;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, std::error_code& error)
{
    error.clear();
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken fails the move.
    if (MoveFileExW(PathFromUtf8(from).c_str(), PathFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    error = LastWin32Error();
    return false;
}

}  // namespace velior
