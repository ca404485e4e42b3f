#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/record_file.h"
#include "platform/write_all.h"

namespace velior {

const TextForm kNativeTextForm{"", "\n"};

namespace {

constexpr mode_t kNewFileMode = 0644;  // less the umask, which open applies
constexpr std::chrono::milliseconds kLockRetry{10};

std::error_code LastErrno()
{
    return {errno, std::system_category()};
}

std::error_code NotRegular()
{
    return std::make_error_code(std::errc::not_supported);
}

// What stands at the name before it is opened: a link goes (O_NOFOLLOW then refuses one planted
// again before the open), anything but a regular file is refused without being opened, since
// opening a device may do something (a serial line's modem lines change).
bool PrepareName(const std::string& path, std::error_code& error)
{
    struct stat existing {};
    if (lstat(path.c_str(), &existing) != 0) return true;
    if (S_ISLNK(existing.st_mode)) {
        unlink(path.c_str());
        return true;
    }
    if (S_ISREG(existing.st_mode)) return true;
    error = S_ISDIR(existing.st_mode) ? std::make_error_code(std::errc::is_a_directory) : NotRegular();
    return false;
}

// Another program's lock is waited for a bounded time: a lock held for ever must not hold our
// journal's thread, and with it the program's end, for ever.
bool LockExclusive(int fd)
{
    const auto until = std::chrono::steady_clock::now() + kRecordLockWait;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kLockRetry);
    }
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
    // O_NONBLOCK: a FIFO that slipped in after the look at the name is not waited on (fstat below
    // refuses it); a regular file is not affected by the flag.
    constexpr int kCommon = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = -1;
    switch (mode) {
        case Mode::NEW_FILE:
            fd = open(path.c_str(), O_WRONLY | kCommon | O_CREAT | O_EXCL, kNewFileMode);
            created = fd >= 0;
            break;
        case Mode::REPLACE:
            if (!PrepareName(path, error)) return false;
            // Emptied only once it is known to be a regular file.
            fd = open(path.c_str(), O_WRONLY | kCommon | O_CREAT, kNewFileMode);
            created = fd >= 0;
            break;
        case Mode::APPEND:
            if (!PrepareName(path, error)) return false;
            // Made with O_EXCL, so that of two programs starting the file at once one only sees it new.
            fd = open(path.c_str(), O_RDWR | kCommon | O_APPEND | O_CREAT | O_EXCL, kNewFileMode);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_RDWR | kCommon | O_APPEND);
            break;
    }
    if (fd < 0) {
        // ENXIO: a FIFO nobody reads, or a device without its hardware, put there after the look.
        error = errno == ENXIO ? NotRegular() : LastErrno();
        return false;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (mode == Mode::REPLACE && ftruncate(fd, 0) != 0)) {
        error = S_ISREG(opened.st_mode) ? LastErrno() : NotRegular();
        close(fd);
        return false;
    }
    handle = fd;
    return true;
}

bool RecordFile::IsOpen() const
{
    return handle >= 0;
}

bool RecordFile::ReadStart(std::size_t count, std::string& bytes, std::error_code& error)
{
    error.clear();
    bytes.assign(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = pread(static_cast<int>(handle), bytes.data() + got, count - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) {
            error = LastErrno();
            return false;
        }
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return true;
}

bool RecordFile::Write(std::string_view record, std::error_code& error, std::string_view ifEmpty)
{
    error.clear();
    const int fd = static_cast<int>(handle);
    if (!LockExclusive(fd)) {
        error = errno == EWOULDBLOCK ? std::make_error_code(std::errc::device_or_resource_busy) : LastErrno();
        return false;
    }
    // Under the lock the file's end is ours alone until the record is written or taken back.
    struct stat before {};
    bool written = fstat(fd, &before) == 0;
    if (written) {
        std::string both;
        if (before.st_size == 0 && !ifEmpty.empty()) {
            both.reserve(ifEmpty.size() + record.size());
            both.append(ifEmpty).append(record);
            record = both;
        }
        written = WriteAll(fd, record);
        if (!written) {
            error = LastErrno();
            while (ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
            }
        }
    } else {
        error = LastErrno();
    }
    flock(fd, LOCK_UN);
    return written;
}

void RecordFile::Close()
{
    if (handle >= 0) close(static_cast<int>(handle));
    handle = -1;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, std::error_code& error)
{
    error.clear();
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = LastErrno();
    return false;
}

}  // namespace velior
