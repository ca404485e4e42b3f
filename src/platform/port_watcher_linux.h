#pragma once
// Notice of serial devices coming and going on Linux, for a window that shows the ports present:
// inotify on /dev, where the kernel's device nodes appear and go, and on the folders the
// VELIOR_COMn variables point into, where a link (to a pseudo-terminal, say) may be made or removed.
// `changed` is called on the watcher's own thread after each batch of such events; it should only
// post a note to the window, which then reads the ports present again.

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/port_names_linux.h"

namespace velior {

// /dev, and the folder of each device a VELIOR_COMn names, each once.
std::vector<std::filesystem::path> WatchedPortFolders(const DeviceTree& tree, const EnvironmentLookup& environment);
std::vector<std::filesystem::path> WatchedPortFolders();

class PortWatcher {
public:
    // A folder that cannot be watched (gone, no permission) is left out; with none, nothing is called.
    PortWatcher(const std::vector<std::filesystem::path>& folders, std::function<void()> changed);
    ~PortWatcher();  // stops the thread and waits for it: `changed` is not called after it returns
    PortWatcher(const PortWatcher&) = delete;
    PortWatcher& operator=(const PortWatcher&) = delete;

    // How many of the folders are watched.
    std::size_t Watched() const { return watched; }

private:
    void Run();

    std::function<void()> changed;
    int events = -1;    // the inotify descriptor
    int stopRead = -1;  // the thread stops when the other end is closed
    int stopWrite = -1;
    std::size_t watched = 0;
    std::thread thread;
};

}  // namespace velior
