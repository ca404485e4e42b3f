// Serial devices coming and going, seen by inotify: a link to a real pseudo-terminal made and
// removed in a folder watched.

#include "platform/port_watcher_linux.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kEventLimit = 10s;  // real time: inotify tells within milliseconds

// Tallies the watcher's callbacks under a mutex, so the callback may run on a thread other than
// the test's.
class Changes {
public:
    void Count()
    {
        std::lock_guard lock(mutex);
        ++count;
        arrived.notify_all();
    }
    // True once more than `seen` changes were told.
    bool WaitBeyond(int seen)
    {
        std::unique_lock lock(mutex);
        // The count is checked before the first sleep, so a change told before this call is not
        // missed; on timeout the result is the condition's last value, false if nothing new came.
        return arrived.wait_for(lock, kEventLimit, [&] { return count > seen; });
    }
    int Seen()
    {
        std::lock_guard lock(mutex);
        return count;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
};

TEST(PortWatcherLinux, ALinkToAPseudoTerminalMadeAndRemovedIsTold)
{
    velior::test::TempFolder folder("velior-port-watch");
    velior::test::PtyPeer peer;
    // Declared before the watcher, so it is destroyed after it: the callback holds a reference to
    // this object.
    Changes changes;
    velior::PortWatcher watcher({folder.Path(), folder.Path() / "gone"}, [&] { changes.Count(); });
    EXPECT_EQ(watcher.Watched(), 1u) << "a missing folder is left out";

    std::ofstream(folder.Path() / "unrelated.txt").put('x');  // anything made counts: it may be a device
    ASSERT_TRUE(changes.WaitBeyond(0));
    // Read afresh before each action instead of expecting fixed totals, so the test does not rest
    // on how many times one action is told.
    const int before = changes.Seen();
    fs::create_symlink(peer.DevicePath(), folder.Path() / "tty-link");
    ASSERT_TRUE(changes.WaitBeyond(before)) << "the link made";
    const int made = changes.Seen();
    fs::remove(folder.Path() / "tty-link");
    ASSERT_TRUE(changes.WaitBeyond(made)) << "the link removed";
}

TEST(PortWatcherLinux, TheFoldersAreDevAndThoseTheEnvironmentPointsInto)
{
    const velior::DeviceTree tree{"/fake/dev", "/fake/sys", "/fake/consoles"};
    // COM1 and COM4 name the same path, so /tmp/links must appear once; COM2 lies in /fake/dev,
    // already listed; COM3 is set but empty and adds no folder, like the names not set at all.
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        if (name == "VELIOR_COM1" || name == "VELIOR_COM4") return "/tmp/links/com";
        if (name == "VELIOR_COM2") return "/fake/dev/ttyUSB3";
        if (name == "VELIOR_COM3") return "";
        return std::nullopt;
    };
    EXPECT_EQ(velior::WatchedPortFolders(tree, environment), (std::vector<fs::path>{"/fake/dev", "/tmp/links"}));
}

TEST(PortWatcherLinux, NothingWatchedNothingTold)
{
    Changes changes;
    {
        // The inner scope destroys the watcher before the count is read.
        velior::PortWatcher watcher({"/nonexistent/velior"}, [&] { changes.Count(); });
        EXPECT_EQ(watcher.Watched(), 0u);
    }
    EXPECT_EQ(changes.Seen(), 0);
}

}  // namespace
