#pragma once
// The write dialog's list of ports: the ports present first, each with what it is
// ("COM5 — USB-SERIAL CH340 (1a86:7523)"), then the rest of COM1 to COM99 by name alone, so that a
// port not plugged in yet can still be chosen.

#include <string>
#include <vector>

#include "platform/port_description.h"

namespace velior {

class PortList {
public:
    explicit PortList(const std::vector<PortDescription>& present = {});

    const std::vector<std::string>& Entries() const { return entries; }
    // The COM name of an entry; the first entry's for a position outside the list.
    const std::string& NameAt(int position) const;
    // The entry of a COM name; 0 (the first) for a name not in the list (a device path).
    int PositionOf(const std::string& name) const;

private:
    std::vector<std::string> names;    // the COM name of each entry
    std::vector<std::string> entries;  // what the list shows
};

}  // namespace velior
