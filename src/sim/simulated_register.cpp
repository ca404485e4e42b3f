#include "sim/simulated_register.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/wire_time.h"
#include "sim/line_speed.h"

namespace velior::sim {
namespace {

// While an answer waits for the host to read its previous write, the count is looked at this often.
constexpr std::chrono::microseconds kTakeCheckInterval{50};
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kWatchBuffer = 4096;

void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::error_code LastSystemError()
{
    return {errno, std::system_category()};
}

}  // namespace

SimulatedRegister::SimulatedRegister(SimulatorOptions options)
    : options(std::move(options)), protocol(this->options.ecrNumbers, this->options.faults)
{
}

SimulatedRegister::~SimulatedRegister()
{
    Stop();
}

bool SimulatedRegister::Start()
{
    if (thread.joinable()) return true;
    startError.clear();

    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::array<char, PATH_MAX> name{};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name.data(), name.size()) != 0 ||
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        startError = LastSystemError();
        CloseAll();
        return false;
    }
    devicePath = name.data();

    // Our own slave descriptor is opened before anyone learns the path, so a host's TIOCEXCL
    // (which only refuses later opens) cannot lock us out; it is raw from the start, so nothing a
    // host sends before setting up the line is echoed or translated.
    slave = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios raw{};
    bool ready = slave >= 0 && ::tcgetattr(slave, &raw) == 0;
    if (ready) {
        ::cfmakeraw(&raw);
        ready = ::tcsetattr(slave, TCSANOW, &raw) == 0;
    }
    if (ready) {
        wakeUp = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        ready = wakeUp >= 0;
    }
    if (!ready) {
        startError = LastSystemError();
        CloseAll();
        devicePath.clear();
        return false;
    }
    // Watching the opens is a help, not a need: without it (inotify limits reached) the register
    // still serves, only the open counts stay 0.
    watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0 && ::inotify_add_watch(watch, devicePath.c_str(), IN_OPEN | IN_CLOSE) < 0) CloseFd(watch);

    {
        std::lock_guard lock(mutex);
        serving = true;
    }
    thread = std::thread(&SimulatedRegister::Serve, this);
    return true;
}

void SimulatedRegister::Stop()
{
    if (thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeUp, &one, sizeof one);
        thread.join();
    }
    CloseAll();
    std::lock_guard lock(mutex);
    serving = false;
    changed.notify_all();
}

void SimulatedRegister::CloseAll()
{
    CloseFd(watch);
    CloseFd(slave);
    CloseFd(master);
    CloseFd(wakeUp);
}

bool SimulatedRegister::Serving() const
{
    std::lock_guard lock(mutex);
    return serving;
}

SimulatorSnapshot SimulatedRegister::Snapshot() const
{
    std::lock_guard lock(mutex);
    return SnapshotLocked();
}

SimulatorSnapshot SimulatedRegister::SnapshotLocked() const
{
    SimulatorSnapshot snapshot;
    static_cast<RegisterState&>(snapshot) = protocol.State();
    snapshot.hostOpens = hostOpens;
    snapshot.hostCloses = hostCloses;
    snapshot.hungUp = hungUp;
    snapshot.bytesAtOtherSpeeds = bytesAtOtherSpeeds;
    return snapshot;
}

bool SimulatedRegister::WaitUntil(const std::function<bool(const SimulatorSnapshot&)>& done,
                                  std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    bool verdict = false;
    changed.wait_for(lock, timeout, [&] {
        verdict = done(SnapshotLocked());
        return verdict || !serving;
    });
    return verdict;
}

bool SimulatedRegister::WaitForWrites(int count, std::chrono::milliseconds timeout) const
{
    return WaitUntil([count](const SimulatorSnapshot& s) { return s.writesEnded >= count; }, timeout);
}

void SimulatedRegister::Serve()
{
    TimePoint recheck = TimePoint::max();
    while (true) {
        std::array<pollfd, 3> fds{};
        fds[0] = {wakeUp, POLLIN, 0};
        // While a run of the host's bytes crosses the line, the serving thread wakes by the clock.
        fds[1] = {master, static_cast<short>((inputOnWire ? 0 : POLLIN) | (waitingForRoom ? POLLOUT : 0)), 0};
        fds[2] = {watch, POLLIN, 0};  // a negative fd is skipped by poll

        timespec wait{};
        timespec* waitPointer = nullptr;
        if (recheck != TimePoint::max()) {
            const auto left = std::max(Clock::duration::zero(), recheck - Clock::now());
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
            wait.tv_sec = static_cast<time_t>(seconds.count());
            wait.tv_nsec =
                static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
            waitPointer = &wait;
        }
        if (::ppoll(fds.data(), fds.size(), waitPointer, nullptr) < 0 && errno != EINTR) break;
        if (fds[0].revents != 0) break;  // Stop()
        if (fds[2].revents != 0) WatchHostOpens();
        if ((fds[1].revents & POLLIN) != 0 || inputOnWire) {
            if (!TakeFromHost(Clock::now())) break;
        } else if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            break;  // the line was hung up from outside; nothing more can come
        }
        recheck = std::min(SendDue(Clock::now()), NextInputDue());
        if (master < 0) break;  // the hang-up fault closed the line
    }
    std::lock_guard lock(mutex);
    serving = false;
    changed.notify_all();
}

SimulatedRegister::Clock::duration SimulatedRegister::ByteTime() const
{
    return WireTimeOf(1, LineSpeed(slave));
}

bool SimulatedRegister::TakeFromHost(TimePoint now)
{
    std::size_t got = 0;
    if (!options.lineTime) return ReadFromHost(kReadChunk, got);
    if (!inputOnWire) {
        // The host's first byte starts across the line now; it is read once it has crossed.
        inputByteTime = ByteTime();
        if (inputByteTime == Clock::duration::zero()) return ReadFromHost(kReadChunk, got);
        inputOnWire = true;
        inputStart = now;
        inputCarried = 0;
        return true;
    }
    const auto carried = static_cast<std::size_t>((now - inputStart) / inputByteTime);
    if (carried <= inputCarried) return true;
    const std::size_t due = std::min(carried - inputCarried, kReadChunk);
    if (!ReadFromHost(due, got)) return false;
    inputCarried += got;
    // Fewer bytes waited than the line could have carried: the host's queue ran dry, and the
    // line is idle until its next byte.
    if (got < due) inputOnWire = false;
    return true;
}

SimulatedRegister::TimePoint SimulatedRegister::NextInputDue() const
{
    if (!inputOnWire) return TimePoint::max();
    return InputArrival(0);
}

bool SimulatedRegister::ReadFromHost(std::size_t limit, std::size_t& got)
{
    // One read per wake-up of the loop, so that a host that never stops sending cannot hold off
    // Stop() or the answers that are due.
    got = 0;
    std::array<std::uint8_t, kReadChunk> buffer;
    const ssize_t read = ::read(master, buffer.data(), std::min(limit, buffer.size()));
    if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (read <= 0) return false;
    got = static_cast<std::size_t>(read);

    const TimePoint now = Clock::now();
    if (options.speed != 0 && LineSpeed(slave) != options.speed) {
        std::lock_guard lock(mutex);
        bytesAtOtherSpeeds += got;
        changed.notify_all();
        return true;
    }
    // Events with the moment the byte that completed them came.
    std::vector<std::pair<TimePoint, std::vector<ProtocolEvent>>> events;
    {
        std::lock_guard lock(mutex);
        if (options.lineTime && inputOnWire) {
            // Each byte came when its last bit crossed, not when this thread came round to read it:
            // on a busy machine the answers keep the cable's time.
            for (std::size_t i = 0; i < got; ++i) {
                std::vector<ProtocolEvent> completed = protocol.Feed(buffer.data() + i, 1);
                if (!completed.empty()) events.emplace_back(InputArrival(i), std::move(completed));
            }
        } else {
            events.emplace_back(now, protocol.Feed(buffer.data(), got));
        }
        changed.notify_all();
    }
    for (auto& [at, completed] : events) Queue(completed, at);
    // Answers go out before the callback runs, so a slow callback never delays the host.
    SendDue(Clock::now());
    if (options.onWriteEnded)
        for (const auto& [at, completed] : events)
            for (const ProtocolEvent& event : completed)
                if (event.ended) options.onWriteEnded(*event.ended);
    return true;
}

SimulatedRegister::TimePoint SimulatedRegister::InputArrival(std::size_t index) const
{
    return inputStart + inputByteTime * static_cast<Clock::duration::rep>(inputCarried + index + 1);
}

void SimulatedRegister::Queue(std::vector<ProtocolEvent>& events, TimePoint cameAt)
{
    const TimePoint due = cameAt + options.faults.delay;
    for (ProtocolEvent& event : events) {
        if (event.kind == ProtocolEvent::Kind::HangUp) {
            outgoing.push_back({{}, due, true, {}, true});
            continue;
        }
        if (event.kind != ProtocolEvent::Kind::Answer) continue;
        for (std::size_t i = 0; i < event.writes.size(); ++i) {
            const bool later = i > 0;
            const auto pause = later && options.faults.dribble ? kDribblePause : std::chrono::milliseconds{0};
            outgoing.push_back({std::move(event.writes[i]), due, later, pause, false});
        }
    }
}

bool SimulatedRegister::HostTookLastWrite() const
{
    // A pseudo-terminal hands written bytes to the other side a moment later; polling our slave
    // descriptor waits for that hand-over, so the count below includes them.
    pollfd probe{slave, POLLIN, 0};
    ::poll(&probe, 1, 0);
    int waiting = 0;
    if (::ioctl(slave, FIONREAD, &waiting) != 0) return true;
    return waiting == 0;
}

SimulatedRegister::TimePoint SimulatedRegister::SendDue(TimePoint now)
{
    waitingForRoom = false;
    while (!outgoing.empty() && master >= 0) {
        Outgoing& next = outgoing.front();
        TimePoint ready = next.due;
        if (next.afterTaken && options.lineTime && !next.hangUp) {
            // On a cable the register does not wait for the host to read: the bytes' own time on
            // the wire keeps the writes apart, and a write follows the one before once it is out.
            ready = std::max(ready, outputFreeAt + next.pause);
        } else if (next.afterTaken) {
            if (!lastWriteTaken) {
                if (HostTookLastWrite() || now >= lastWriteAt + kTakeLimit) {
                    lastWriteTaken = true;
                    takenAt = now;
                } else {
                    return std::min(now + kTakeCheckInterval, lastWriteAt + kTakeLimit);
                }
            }
            ready = std::max(ready, takenAt + next.pause);
        }
        if (now < ready) return ready;
        if (next.hangUp) {
            HangUp();
            break;
        }
        // With line time each byte goes to the host when its last bit has crossed the line.
        std::size_t end = next.bytes.size();
        if (options.lineTime && !outputStart) {
            outputByteTime = ByteTime();
            outputStart = std::max(ready, outputFreeAt);
        }
        if (outputStart && outputByteTime > Clock::duration::zero()) {
            const TimePoint nextArrival =
                *outputStart + outputByteTime * static_cast<Clock::duration::rep>(outgoingOffset + 1);
            if (now < nextArrival) return nextArrival;
            end = std::min(end, static_cast<std::size_t>((now - *outputStart) / outputByteTime));
        }
        while (outgoingOffset < end) {
            const ssize_t sent = ::write(master, next.bytes.data() + outgoingOffset, end - outgoingOffset);
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                waitingForRoom = true;  // the host is not reading; POLLOUT brings us back
                return TimePoint::max();
            }
            if (sent < 0) {
                // The line refuses writes: this answer is lost, as on a broken cable.
                outgoingOffset = next.bytes.size();
                break;
            }
            outgoingOffset += static_cast<std::size_t>(sent);
        }
        if (outgoingOffset < next.bytes.size())
            return *outputStart + outputByteTime * static_cast<Clock::duration::rep>(outgoingOffset + 1);
        if (outputStart)
            outputFreeAt = *outputStart + outputByteTime * static_cast<Clock::duration::rep>(next.bytes.size());
        outputStart.reset();
        outgoingOffset = 0;
        outgoing.pop_front();
        lastWriteTaken = false;
        lastWriteAt = now;
    }
    return TimePoint::max();
}

void SimulatedRegister::WatchHostOpens()
{
    alignas(inotify_event) std::array<char, kWatchBuffer> buffer;
    const ssize_t got = ::read(watch, buffer.data(), buffer.size());
    if (got <= 0) return;
    int opens = 0;
    int closes = 0;
    bool gone = false;
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if ((event->mask & IN_OPEN) != 0) ++opens;
        if ((event->mask & IN_CLOSE) != 0) ++closes;
        if ((event->mask & IN_IGNORED) != 0) gone = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (gone) CloseFd(watch);

    std::lock_guard lock(mutex);
    hostOpens += opens;
    hostCloses += closes;
    // A host's TIOCEXCL outlives its close on a pseudo-terminal (the pair stays alive with us), and
    // would refuse the host's next open of the port; once no host has it open, lift it.
    if (closes > 0 && hostCloses >= hostOpens) ::ioctl(slave, TIOCNXCL);
    changed.notify_all();
}

void SimulatedRegister::HangUp()
{
    // Closing every master and slave descriptor of ours hangs the line up: the host's descriptor
    // reports POLLHUP and its reads and ioctls fail from then on.
    CloseFd(watch);
    CloseFd(slave);
    CloseFd(master);
    outgoing.clear();
    std::lock_guard lock(mutex);
    hungUp = true;
    serving = false;
    changed.notify_all();
}

}  // namespace velior::sim
