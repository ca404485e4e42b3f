#pragma once
// When the bytes handed to a serial driver have all crossed the wire: 10 bits a byte (8N1) at the
// line's speed, each batch behind the one before and never before it was handed over. A driver's
// queue count does not show this once the bytes have left the queue: a pseudo-terminal takes them at
// once, Wine reports an empty output queue always, a UART's FIFO holds several. Both serial lines
// keep one, so that an immediate byte waits until the wire is free and the end sequence is out
// before the port closes.
// The count starts when the bytes are handed over, never when a write completes, so it never runs
// past the moment the real wire can be free: where the driver's queue shows bytes for longer, the
// queue decides and the count adds nothing.

#include <cstddef>
#include <cstdint>

#include "platform/clock.h"

namespace velior {

// The time count bytes take on the wire at baudRate bits per second, 10 bits a byte (8N1); zero at
// speed 0. Rounded down to the clock's tick, so a count never ends after the real wire.
Clock::Duration WireTimeOf(std::size_t count, std::uint32_t baudRate);

class WireTime {
public:
    explicit WireTime(Clock& clock) : clock(clock) {}

    // The line's speed in bits per second; until it is set, bytes take no time.
    void SetSpeed(std::uint32_t speed);
    // count bytes were handed to the driver just now.
    void Sent(std::size_t count);
    // Bytes came from the far end: what was sent before has crossed, so only one byte sent since
    // can still be on its way.
    void Answered();
    // Time until the wire is free; zero once it is.
    Clock::Duration Left() const;
    bool Free() const { return Left() == Clock::Duration::zero(); }

private:
    Clock& clock;
    std::uint32_t baudRate = 0;
    Clock::TimePoint freeAt{};
};

}  // namespace velior
