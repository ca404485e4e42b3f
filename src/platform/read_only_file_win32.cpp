#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/read_only_file.h"
#include "platform/utf8_path.h"

namespace velior {
namespace {

// ReadFile takes a DWORD count: longer reads go in parts.
constexpr std::size_t kMostBytesARead = 1u << 30;

// The file's size and last write time (in 100 ns units); false when they cannot be had.
bool SizeAndTime(HANDLE handle, std::uint64_t& size, std::int64_t& modified)
{
    LARGE_INTEGER bytes{};
    FILETIME written{};
    if (!GetFileSizeEx(handle, &bytes) || !GetFileTime(handle, nullptr, nullptr, &written)) return false;
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    modified =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime);
    return true;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path)
{
    const std::filesystem::path name = PathFromUtf8(path);
    std::error_code error;
    const std::filesystem::file_status type = std::filesystem::status(name, error);
    if (type.type() == std::filesystem::file_type::not_found) return;
    if (error) {
        status = NO_ACCESS;
        return;
    }
    if (!std::filesystem::is_regular_file(type)) {
        status = NOT_REGULAR;
        return;
    }
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = GetLastError();
        status = reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND ? MISSING : NO_ACCESS;
        return;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK || !SizeAndTime(handle, size, modified)) {
        CloseHandle(handle);
        size = 0;
        status = NOT_REGULAR;
        return;
    }
    file = reinterpret_cast<std::intptr_t>(handle);
    status = OPENED;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (file != -1) CloseHandle(reinterpret_cast<HANDLE>(file));
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (file != -1 && done < count) {
        // A positioned read: the handle keeps no position that two readers could disturb.
        OVERLAPPED at{};
        // The 64-bit position is split into two halves: 0x100000005 gives Offset 5 and OffsetHigh
        // 1.
        const std::uint64_t from = offset + done;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(count - done, kMostBytesARead));
        // With an OVERLAPPED, a read starting at the end of the file fails with ERROR_HANDLE_EOF,
        // so end and error alike leave the loop with the bytes read so far.
        if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer + done, wanted, &got, &at) || got == 0) break;
        done += got;
    }
    return done;
}

bool ReadOnlyFile::ChangedSinceOpened() const
{
    std::uint64_t sizeNow = 0;
    std::int64_t modifiedNow = 0;
    if (file == -1 || !SizeAndTime(reinterpret_cast<HANDLE>(file), sizeNow, modifiedNow)) return true;
    return sizeNow != size || modifiedNow != modified;
}

}  // namespace velior
