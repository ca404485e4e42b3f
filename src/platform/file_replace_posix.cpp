#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/file_replace.h"
#include "platform/write_all.h"

namespace velior {
namespace {

constexpr mode_t kNewFileMode = 0644;  // less the umask, which open applies
constexpr int kNameTries = 100;

std::error_code LastErrno()
{
    return {errno, std::system_category()};
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::error_code& error)
{
    error.clear();
    // What stands at the name: a link is replaced (never followed), a regular file passes its
    // permissions on, anything but a folder (which rename refuses by itself) is left alone.
    struct stat existing {};
    std::optional<mode_t> keptMode;
    if (lstat(path.c_str(), &existing) == 0) {
        if (S_ISREG(existing.st_mode)) {
            keptMode = existing.st_mode & 07777;
        } else if (!S_ISLNK(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
            error = std::make_error_code(std::errc::not_supported);
            return false;
        }
    }
    const std::filesystem::path target(path);
    // Appended rather than "." + name: GCC 12 takes that for an overlapping copy (-Wrestrict).
    std::string hidden = ".";
    hidden += target.filename().string();
    const std::string stem = (target.parent_path() / hidden).string();

    // A name nobody has, taken with O_EXCL so that nothing already there (a link) is opened.
    std::random_device seed;
    std::mt19937 random(seed());
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
        temporary = stem + "." + std::to_string(random() % 1000000000u) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = LastErrno();
        return false;
    }
    const bool written =
        (!keptMode || fchmod(fd, *keptMode) == 0) && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (!written) error = LastErrno();
    if (close(fd) != 0 && written) error = LastErrno();
    // rename replaces a link at the name itself, it does not follow it.
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = LastErrno();
    if (error) unlink(temporary.c_str());
    return !error;
}

}  // namespace velior
