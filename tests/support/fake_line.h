#pragma once
// A scripted serial device in virtual time, and the fake lines onto it that tests hand to
// CSerialPortEx::Open(line, name, baud). Nothing real is opened.
//
// Time: the device's waits move the virtual clock, as a real wait would take time: a wait for input
// lasts until the next scripted arrival or its full length, a held write until it is released.
// Nothing else moves it, so an exchange runs its 500 ms in microseconds.
//
// Script: bytes arrive at set times (Arrive), and a responder can play the register: it is given
// every block the host writes (StartWrite, WriteAndDrain; not the immediate ACK bytes) and returns
// what arrives in answer, each part a set time after the write. Faults: refused set-up steps, failed
// or held writes, reads that deliver nothing, a device that vanishes, a host that is not scheduled
// for a while (Stall).
//
// Observation: everything the host sent, in order, immediate bytes included, and the line's state.
// The device outlives its lines safely in either order; all calls are thread-safe.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "link/cash_register.h"
#include "platform/serial_line.h"
#include "support/virtual_clock.h"

namespace velior::test {

// Bytes that reach the host a time after the write that caused them (or after now, for Arrive).
struct Arrival {
    Clock::Duration after;
    Bytes bytes;
};

enum class Sent {
    Write,      // a block of StartWrite, once wholly handed over
    Immediate,  // TransmitImmediate
    Drained,    // a block of WriteAndDrain
};

struct SentBlock {
    Sent how;
    Bytes bytes;
    Clock::TimePoint at;
};

enum class SetupStep { Purge, ClearBreak, ReadSettings, ApplySettings, SetDtr, SetQueueSizes };

class FakeDevice {
public:
    using Responder = std::function<std::vector<Arrival>(const Bytes& written)>;

    explicit FakeDevice(VirtualClock& clock);

    std::unique_ptr<SerialLine> Connect();

    // Script.
    void Arrive(Clock::Duration after, Bytes bytes);
    void SetResponder(Responder responder);
    void Refuse(SetupStep step, std::errc error);  // every call of that step fails with error
    void FailWrites(std::errc error);              // every StartWrite and WriteAndDrain fails
    void HoldWrites(Clock::Duration duration);     // every StartWrite stays pending this long
    void DeliverNothing();                         // reads give 0 bytes although bytes wait
    void Vanish(Clock::Duration after);            // from then on the device is gone
    // The host is not scheduled for a while: the first call that acknowledges, waits for or reads
    // input at or after `after` from now returns `length` later.
    void Stall(Clock::Duration after, Clock::Duration length);
    // An immediate byte is taken only once gap has passed since the last one taken (a byte's time
    // on the wire); the others are skipped.
    void PaceImmediates(Clock::Duration gap);

    // Observation.
    std::vector<SentBlock> SentBlocks() const;
    Bytes Written() const;  // the blocks of StartWrite and WriteAndDrain in order, no immediate bytes
    std::size_t ImmediateCount() const;
    std::size_t InputWaits() const;  // calls of WaitForInput
    std::size_t Purges() const;
    bool Connected() const;  // a line onto the device exists
    bool Dtr() const;        // starts off
    bool Rts() const;        // starts on
    std::uint32_t Baud() const;

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace velior::test
