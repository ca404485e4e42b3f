#pragma once
// The floor of a write into the simulated register, the same for every writer measured against
// it: the writer's pauses (kWakeUpPause after a wake-up, kCommandPause before each command) plus
// the register's reply times, measured on the same line by this build's exchange. What a writer
// takes beyond that is its own cost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace velior::bench {

struct ReplyTimes {
    Clock::Duration wakeUp{};   // median, a wake-up to its whole reply
    Clock::Duration command{};  // median, a row command to its whole reply
};

// Medians of a few exchanges with the register at devicePath (then ended by the end sequence);
// aborts when the register does not answer.
ReplyTimes MeasureReplyTimes(const std::string& devicePath);

// wakeUpMode 0 wakes the register before every command, 1 before the first only.
Clock::Duration WriteFloor(std::size_t commands, int wakeUpMode, const ReplyTimes& replies);

// Every byte of a write with one wake-up on the wire, both ways, at 10 bits a byte: the wake-up and
// its reply (LF, two digits, CR, two check bytes), each frame and its ACK and reply (LF, "0", CR, two
// check bytes). What a register at line time adds to the floor.
Clock::Duration WireTimeOfWrite(const std::vector<std::string>& commands, std::uint32_t baudRate);

// count commands of a logo: its header and count - 1 rows of varied dots.
std::vector<std::string> LogoCommands(int count);

}  // namespace velior::bench
