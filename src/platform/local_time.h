#pragma once
// The local calendar time of a moment, for names and lines that people read (the journal's).

#include <chrono>
#include <ctime>

namespace velior {

std::tm LocalTime(std::chrono::system_clock::time_point moment);

}  // namespace velior
