#pragma once
// The speed a host has set on a terminal line, read from the line's own settings: on a
// pseudo-terminal both ends share them, so the register's side sees what the host chose.

#include <cstdint>

namespace velior::sim {

// The output speed of the terminal behind fd, in bits per second; 0 when it cannot be read.
std::uint32_t LineSpeed(int fd);

}  // namespace velior::sim
