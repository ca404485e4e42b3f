/*
 * Calls a function from its own thread when entries come or go in the folders where ports may
 * appear. The constructor sets up inotify and a pipe and starts the thread, which sleeps in poll
 * on both. The destructor closes the pipe's write end to stop it.
 */
#include "platform/port_watcher_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velior {
namespace {

namespace fs = std::filesystem;

// A node or link made or removed, or renamed into or out of the folder.
constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::size_t kEventBuffer = 4096;

}  // namespace

std::vector<fs::path> WatchedPortFolders(const DeviceTree& tree, const EnvironmentLookup& environment)
{
    std::vector<fs::path> folders{tree.dev};
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        const std::optional<std::string> device = environment("VELIOR_COM" + std::to_string(number));
        if (!device || device->empty()) continue;
        // /dev/serial/by-id/x adds the folder /dev/serial/by-id, while /dev/ttyUSB0 adds nothing
        // when /dev is already listed; a bare name has no folder and is skipped.
        const fs::path folder = fs::path(*device).parent_path();
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::vector<fs::path> WatchedPortFolders()
{
    return WatchedPortFolders(DeviceTree{}, ProcessEnvironment);
}

PortWatcher::PortWatcher(const std::vector<fs::path>& folders, std::function<void()> changed)
    : changed(std::move(changed))
{
    // Nonblocking because Run reads until nothing is left: a blocking read would hang there and
    // miss the stop.
    events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int stop[2];
    if (events < 0 || pipe2(stop, O_CLOEXEC) != 0) return;
    stopRead = stop[0];
    stopWrite = stop[1];
    for (const fs::path& folder : folders) {
        if (inotify_add_watch(events, folder.c_str(), kEvents | IN_ONLYDIR) >= 0) ++watched;
    }
    if (watched > 0) thread = std::thread([this] { Run(); });
}

PortWatcher::~PortWatcher()
{
    if (stopWrite >= 0) close(stopWrite);  // wakes the thread's poll
    // Join before closing the descriptors below, since the thread still polls them until it ends.
    if (thread.joinable()) thread.join();
    if (stopRead >= 0) close(stopRead);
    if (events >= 0) close(events);
}

void PortWatcher::Run()
{
    for (;;) {
        pollfd waits[2] = {{events, POLLIN, 0}, {stopRead, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Closing the write end arrives as a hang-up, not as data, so any event here means stop.
        // It is checked before the folder events, so changes still pending at that moment are not
        // reported.
        if (waits[1].revents != 0) return;
        // Read the whole batch, then tell once: a device that comes brings several events.
        alignas(inotify_event) char buffer[kEventBuffer];
        bool any = false;
        while (read(events, buffer, sizeof buffer) > 0) any = true;
        if (any) changed();
    }
}

}  // namespace velior
