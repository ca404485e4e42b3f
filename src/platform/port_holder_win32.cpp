#include "platform/port_holder.h"

namespace velior {

// Windows tells no program which process holds a port open (only a handle listing of the whole
// system, for administrators, would): the user is told that another program has it.
std::string PortHolders(const std::string&)
{
    return {};
}

}  // namespace velior
