/*
 * The constructor replaces a leftover pseudo-terminal link and records the new link's lstat data
 * in made; the destructor unlinks only what still matches that record.
 */
#include "platform/device_link.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <string_view>

namespace velior {
namespace {

constexpr std::string_view kPseudoTerminals = "/dev/pts/";

std::string LinkTarget(const std::string& path)
{
    std::array<char, PATH_MAX> target{};
    // readlink writes no ending null, so the string is built from the returned length. A failed
    // read gives an empty string, which does not start with /dev/pts/, so the path then counts as
    // occupied.
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size() - 1);
    return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

DeviceLink::DeviceLink(std::string path, const std::string& device) : path(std::move(path))
{
    struct stat status {};
    if (::lstat(this->path.c_str(), &status) == 0) {
        if (!S_ISLNK(status.st_mode) || !LinkTarget(this->path).starts_with(kPseudoTerminals)) {
            state = State::OCCUPIED;
            return;
        }
        ::unlink(this->path.c_str());
    }
    // symlink() never replaces: anything put at the path since the look above makes it fail.
    if (::symlink(device.c_str(), this->path.c_str()) != 0 || ::lstat(this->path.c_str(), &made) != 0) {
        error = {errno, std::generic_category()};
        return;
    }
    state = State::MADE;
}

DeviceLink::~DeviceLink()
{
    if (state != State::MADE) return;
    struct stat now {};
    // lstat looks at the link itself, not its device, so the numbers compared are the link's own.
    if (::lstat(path.c_str(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino)
        ::unlink(path.c_str());
}

}  // namespace velior
