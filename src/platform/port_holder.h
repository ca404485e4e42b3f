#pragma once
// Who holds a serial device that is busy, as far as the system tells: on Linux the processes with
// the device open, read from /proc (only those of users whose descriptors this user may read); on
// Windows the system does not say, and the answer is empty.

#include <string>

namespace velior {

// "minicom (PID 1234)", several joined by ", "; empty when none can be named.
std::string PortHolders(const std::string& device);

}  // namespace velior
