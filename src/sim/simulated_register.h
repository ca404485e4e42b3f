#pragma once
// SimulatedRegister: a cash register on a pseudo-terminal, the peer of serial tests and demos.
//
// Start() opens the pair, makes the slave raw and keeps a slave descriptor of its own open, so the
// line never hangs up while no host has the port open; hosts open DevicePath() like a serial port
// and may close and reopen it between writes. A thread of its own serves the master with poll():
// an answer goes out as soon as the sequence's last byte has been read (later only with the delay
// fault). When an answer is made of several writes, each waits until the host has read the one
// before (at most kTakeLimit), so that a host sees, for example, a lone ACK in a read of its own;
// with line time they follow each other on the wire instead, as a register's bytes do.
// Nothing sleeps on the serving thread; Stop() (or the destructor) ends it within one poll.
//
// With line time, bytes pass at the speed the host set on the line, 10 bits a byte (8N1), both
// ways: the host's bytes are read from the pseudo-terminal no faster than a cable carries them
// (the rest waits on the host's side, as in a UART's queue), and each byte of an answer reaches the
// host when its last bit would have. Times count from the bytes' crossing, so an answer's delay runs
// from the moment the request's last byte crossed, however late the serving thread read it.
//
// The object owns the pseudo-terminal and the thread. Snapshot() and the waits may be called from
// any thread; the write-ended callback runs on the serving thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sim/register_protocol.h"

namespace velior::sim {

// Longest wait for the host to read one write of an answer before the next write goes anyway.
inline constexpr std::chrono::milliseconds kTakeLimit{100};
// Pause between two bytes of a dribbled answer, after the host has read the first.
inline constexpr std::chrono::milliseconds kDribblePause{1};

struct SimulatorOptions {
    // The numbers it answers to; several for several registers on one line.
    std::vector<EcrNumber> ecrNumbers{EcrNumber()};
    FaultOptions faults;
    // Called on the serving thread each time an end sequence has come, with the write it ended.
    std::function<void(const ReceivedWrite&)> onWriteEnded;
    // Bits per second: answer only while the host's line is set to this speed, as a register set to
    // it hears only noise at any other; 0 answers at any speed.
    std::uint32_t speed = 0;
    bool lineTime = false;  // bytes take their time on the wire (see above)
};

struct SimulatorSnapshot : RegisterState {
    int hostOpens = 0;  // times a host opened the device (when the system lets us watch it)
    int hostCloses = 0;
    bool hungUp = false;  // the hang-up fault has closed the line
    std::size_t bytesAtOtherSpeeds = 0;  // heard while the host's line was at another speed, and ignored
};

class SimulatedRegister {
public:
    explicit SimulatedRegister(SimulatorOptions options = {});
    ~SimulatedRegister();
    SimulatedRegister(const SimulatedRegister&) = delete;
    SimulatedRegister& operator=(const SimulatedRegister&) = delete;

    // Opens the pseudo-terminal and starts serving. False when the pair cannot be made (see
    // StartError); calling it again after a success does nothing.
    bool Start();
    std::error_code StartError() const { return startError; }

    // The slave's path, such as /dev/pts/4; empty before Start.
    const std::string& DevicePath() const { return devicePath; }

    SimulatorSnapshot Snapshot() const;
    // Waits until done holds for a snapshot, serving has ended, or timeout passes; returns done's
    // last verdict.
    bool WaitUntil(const std::function<bool(const SimulatorSnapshot&)>& done, std::chrono::milliseconds timeout) const;
    bool WaitForWrites(int count, std::chrono::milliseconds timeout) const;

    // True from Start until Stop or a hang-up.
    bool Serving() const;
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // One write of an answer, or the hang-up, waiting its turn.
    struct Outgoing {
        Bytes bytes;
        TimePoint due;                       // not before this
        bool afterTaken = false;             // only once the host has read the write before
        std::chrono::milliseconds pause{0};  // and this long after it did
        bool hangUp = false;
    };

    SimulatorSnapshot SnapshotLocked() const;
    void Serve();
    // Reads from the host what has come (with line time, what the line has carried by now); false
    // when the line has ended.
    bool TakeFromHost(TimePoint now);
    // One read of at most limit bytes, fed to the register; got: bytes read. False when the line has ended.
    bool ReadFromHost(std::size_t limit, std::size_t& got);
    // When the next byte from the host will have crossed the line; max() when none is on its way.
    TimePoint NextInputDue() const;
    // With line time, when byte index (from 0) of the next read from the host has crossed the line.
    TimePoint InputArrival(std::size_t index) const;
    // One byte's time on the wire at the speed the host has set; zero when the speed cannot be read.
    Clock::duration ByteTime() const;
    // Queues the answers of events completed by a byte that came at cameAt.
    void Queue(std::vector<ProtocolEvent>& events, TimePoint cameAt);
    // Makes the writes that are due; returns when it should look again (max() when only input
    // or room to write can move it on).
    TimePoint SendDue(TimePoint now);
    bool HostTookLastWrite() const;
    void WatchHostOpens();
    void HangUp();
    void CloseAll();

    SimulatorOptions options;
    std::error_code startError;
    std::string devicePath;
    int master = -1;
    int slave = -1;   // held open so that the master never sees a hang-up between hosts
    int watch = -1;   // inotify on the slave's path: counts host opens and closes
    int wakeUp = -1;  // eventfd that Stop() signals
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    RegisterProtocol protocol;  // guarded by mutex, as are the three below
    int hostOpens = 0;
    int hostCloses = 0;
    bool hungUp = false;
    bool serving = false;
    std::size_t bytesAtOtherSpeeds = 0;

    // Serving thread only.
    std::deque<Outgoing> outgoing;
    std::size_t outgoingOffset = 0;  // bytes of the front write already sent
    bool waitingForRoom = false;     // the front write met a full queue
    bool lastWriteTaken = true;
    TimePoint lastWriteAt{};
    TimePoint takenAt{};

    // Line time, serving thread only. Host to register: a run of bytes back to back on the wire.
    bool inputOnWire = false;
    TimePoint inputStart{};
    std::size_t inputCarried = 0;  // bytes of the run read so far
    Clock::duration inputByteTime{};
    // Register to host: when the front write's first byte goes on the wire, and when the wire is free.
    std::optional<TimePoint> outputStart;
    Clock::duration outputByteTime{};
    TimePoint outputFreeAt{};
};

}  // namespace velior::sim
