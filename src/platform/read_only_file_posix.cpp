#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/read_only_file.h"

namespace velior {
namespace {

std::int64_t ModifiedNanoseconds(const struct stat& file)
{
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return static_cast<std::int64_t>(file.st_mtim.tv_sec) * kNanosecondsPerSecond + file.st_mtim.tv_nsec;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path)
{
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) {
        status = errno == ENOENT || errno == ENOTDIR ? MISSING : NO_ACCESS;
        return;
    }
    if (!S_ISREG(before.st_mode)) {
        status = NOT_REGULAR;
        return;
    }
    // Without waiting, in case the name was swapped for a FIFO since the look; checked again below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        status = errno == ENOENT ? MISSING : NO_ACCESS;
        return;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        status = NOT_REGULAR;
        return;
    }
    file = fd;
    size = static_cast<std::uint64_t>(opened.st_size);
    modified = ModifiedNanoseconds(opened);
    status = OPENED;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (file >= 0) close(static_cast<int>(file));
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) const
{
    std::size_t done = 0;
    while (file >= 0 && done < count) {
        // pread leaves the descriptor's own offset alone, so threads do not disturb each other. A
        // short read only advances done, and the loop asks for the rest.
        const ssize_t got =
            pread(static_cast<int>(file), buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool ReadOnlyFile::ChangedSinceOpened() const
{
    struct stat now {};
    if (file < 0 || fstat(static_cast<int>(file), &now) != 0) return true;
    return static_cast<std::uint64_t>(now.st_size) != size || ModifiedNanoseconds(now) != modified;
}

}  // namespace velior
