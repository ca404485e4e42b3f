#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/temporary_file.h"

namespace velior {

TemporaryFile::TemporaryFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/velior-XXXXXX";
    // A new name taken with O_EXCL and mode 0600: nothing planted in the folder is opened.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = {errno, std::system_category()};
        return;
    }
    file = fd;
    // Unlinked at once and read through the descriptor's link: nothing is left behind even when
    // the process is killed. Without /proc the name stays until the object goes.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    if (access(byDescriptor.c_str(), R_OK) == 0 && unlink(name.c_str()) == 0) {
        path = byDescriptor;
    } else {
        path = name;
        removeAtEnd = name;
    }
}

TemporaryFile::~TemporaryFile()
{
    if (file >= 0) close(static_cast<int>(file));
    if (!removeAtEnd.empty()) unlink(removeAtEnd.c_str());
}

bool TemporaryFile::Append(std::string_view bytes)
{
    while (!error && !bytes.empty()) {
        const ssize_t written = write(static_cast<int>(file), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            error = {written == 0 ? EIO : errno, std::system_category()};
        else
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return !error;
}

bool TemporaryFile::Finish()
{
    // Written without a buffer of ours; the file stays open, since on Linux it lives by its descriptor.
    return !error;
}

}  // namespace velior
