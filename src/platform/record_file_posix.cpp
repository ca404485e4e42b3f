#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/record_file.h"

namespace velior {
namespace {

constexpr mode_t kNewFileMode = 0644;  // less the umask, which open applies

std::error_code LastErrno()
{
    return {errno, std::system_category()};
}

// A link at the name goes; O_NOFOLLOW then refuses one planted again before the open.
void RemoveLink(const std::string& path)
{
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) unlink(path.c_str());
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
    constexpr int kCommon = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    switch (mode) {
        case Mode::NEW_FILE:
            fd = open(path.c_str(), kCommon | O_CREAT | O_EXCL, kNewFileMode);
            created = fd >= 0;
            break;
        case Mode::REPLACE:
            RemoveLink(path);
            fd = open(path.c_str(), kCommon | O_CREAT | O_TRUNC, kNewFileMode);
            created = fd >= 0;
            break;
        case Mode::APPEND:
            RemoveLink(path);
            // Made with O_EXCL, so that of two programs starting the file at once one only sees it new.
            fd = open(path.c_str(), kCommon | O_APPEND | O_CREAT | O_EXCL, kNewFileMode);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), kCommon | O_APPEND);
            break;
    }
    if (fd < 0) {
        error = LastErrno();
        return false;
    }
    handle = fd;
    return true;
}

bool RecordFile::IsOpen() const
{
    return handle >= 0;
}

bool RecordFile::Write(std::string_view record, std::error_code& error)
{
    error.clear();
    while (!record.empty()) {
        const ssize_t written = write(static_cast<int>(handle), record.data(), record.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) {
            error = LastErrno();
            return false;
        }
        record.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void RecordFile::Close()
{
    if (handle >= 0) close(static_cast<int>(handle));
    handle = -1;
}

}  // namespace velior
