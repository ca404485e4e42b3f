// velior-cli ports: the COM names that lead to a device present, with the device each stands for.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "lang/translate.h"
#include "platform/port_names.h"

namespace velior::cli {
namespace {

int RunPorts(const Args& args, RunReport& report)
{
    Options options("velior-cli ports [--json]",
                    Tr("Показывает имена портов от COM1 до COM99, за которыми есть устройство, и само "
                       "устройство.") + std::string(" ") + PortNamesHelp());
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    std::vector<PresentPort> ports = PresentPorts();
    // Taken before the list is moved into the report below, after which ports must not be asked
    // whether it is empty.
    const std::string none = ports.empty() ? Tr(kNoPortsText) : "";
    const std::string note = LeftOutDevicesNote();
    if (report.Json()) {
        // What the list says beside the ports, as it says it.
        report.Result().ports = std::move(ports);
        // The line break goes in only between two texts: either one alone stands without it, and
        // with neither the message is empty.
        return report.End(kEndDone, none + (!none.empty() && !note.empty() ? "\n" : "") + note);
    }
    std::string text = none.empty() ? "" : none + "\n";
    for (const PresentPort& port : ports) {
        std::string name = port.name;
        // Pads the name to a six-character column: "COM1" gets two spaces, "COM99" one. A name
        // longer than six would be cut, and one of exactly six would touch the device.
        name.resize(6, ' ');
        text += name + port.device + "\n";
    }
    // A blank line sets the note apart from the ports, or from the text that there are none.
    if (!note.empty()) text += "\n" + note + "\n";
    // The flush brings a failed write to light here, before success is reported.
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        const std::string failed = Tr("не удалось вывести список портов");
        std::cerr << "velior-cli ports: " << failed << "\n";
        return report.End(kEndOutputFailed, failed);
    }
    return report.End(kEndDone, "");
}

const CommandRegistration kPorts({"ports", N_("показать имена портов и последовательные устройства"), RunPorts, 60});

}  // namespace
}  // namespace velior::cli
