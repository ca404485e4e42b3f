#pragma once
// The floor of a write into the simulated register, the same for every writer measured against
// it: the writer's pauses (kWakeUpPause after a wake-up, kCommandPause before each command) plus
// the register's reply times, measured on the same line by this build's exchange. What a writer
// takes beyond that is its own cost.

#include <cstddef>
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

// count commands of a logo: its header and count - 1 rows of varied dots.
std::vector<std::string> LogoCommands(int count);

}  // namespace velior::bench
