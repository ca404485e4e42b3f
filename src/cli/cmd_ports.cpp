// velior-cli ports: the COM names that lead to a device present, with the device each stands for.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "platform/port_names.h"

namespace velior::cli {
namespace {

// Gathers the whole listing in one string and writes it once, so a single check covers all output;
// having no ports is still a success.
int RunPorts(const Args& args)
{
    Options options("velior-cli ports",
                    "Показывает имена портов от COM1 до COM99, за которыми есть устройство, и само "
                    "устройство. " + PortNamesHelp());
    if (!options.Parse(args)) return kExitOk;

    std::string text;
    const std::vector<PresentPort> ports = PresentPorts();
    if (ports.empty()) text += "Последовательных портов нет.\n";
    for (const PresentPort& port : ports) {
        std::string name = port.name;
        // Pads the name to a column of six: "COM1" gains two spaces and "COM99" one, so the
        // devices line up. A name longer than six would be cut.
        name.resize(6, ' ');
        text += name + port.device + "\n";
    }
    if (const std::string note = LeftOutDevicesNote(); !note.empty()) text += "\n" + note + "\n";
    // Flushed before the test, since a full disk may show only when the buffer is emptied.
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        std::cerr << "velior-cli ports: не удалось вывести список портов\n";
        return kExitIncomplete;
    }
    return kExitOk;
}

const CommandRegistration kPorts({"ports", "показать имена портов и последовательные устройства", RunPorts, 60});

}  // namespace
}  // namespace velior::cli
