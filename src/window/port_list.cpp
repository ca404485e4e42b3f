/*
 * Fills two vectors in step, the text shown and the COM name behind it, so that one position
 * serves both.
 */
#include "window/port_list.h"

#include <algorithm>

namespace velior {

PortList::PortList(const std::vector<PortDescription>& present)
{
    for (const PortDescription& port : present) {
        names.push_back(port.name);
        entries.push_back(PortEntryText(port));
    }
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        const std::string name = "COM" + std::to_string(number);
        // A port present as COM5 already has its described entry; a second, bare one is not added.
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        entries.push_back(name);
    }
}

const std::string& PortList::NameAt(int position) const
{
    const bool inList = position >= 0 && static_cast<std::size_t>(position) < names.size();
    // Position -1 gives entry 0, which the constructor's loop guarantees.
    return names[inList ? static_cast<std::size_t>(position) : 0];
}

int PortList::PositionOf(const std::string& name) const
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

}  // namespace velior
