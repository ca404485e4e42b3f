// termios2 (TCGETS2) gives the speed as a number whatever way the host set it, 14400 and 128000
// included, which the B... codes of <termios.h> cannot name. <asm/termbits.h> clashes with
// <termios.h>, so this file has a file of its own.

#include "sim/line_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace velior::sim {

std::uint32_t LineSpeed(int fd)
{
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0) return 0;
    return settings.c_ospeed;
}

}  // namespace velior::sim
