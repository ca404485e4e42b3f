#pragma once
// DeviceLink: a symbolic link at a path to a device, for the life of the object, as the simulated
// register offers its pseudo-terminal under a stable name. Only a link to a pseudo-terminal is
// replaced (one made by an earlier run that was killed before it could remove it); anything else at
// the path is left alone and no link is made. On destruction only the link made here is removed, not
// one someone has put in its place meanwhile. POSIX only.

#include <string>
#include <system_error>
#include <sys/stat.h>

namespace velior {

class DeviceLink {
public:
    enum class State {
        MADE,
        OCCUPIED,  // something other than a link to a pseudo-terminal is at the path
        FAILED,    // the link could not be made (Error says why)
    };

    DeviceLink(std::string path, const std::string& device);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    State Made() const { return state; }
    std::error_code Error() const { return error; }
    const std::string& Path() const { return path; }

private:
    std::string path;
    State state = State::FAILED;
    std::error_code error;
    struct stat made {};  // the link as made, to know it again at the end
};

}  // namespace velior
