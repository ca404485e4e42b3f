// velior-cli ports: the COM names that lead to a device present, with what each is and the device it
// stands for.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "lang/translate.h"
#include "platform/port_description.h"
#include "platform/port_trouble.h"

namespace velior::cli {
namespace {

int RunPorts(const Args& args, RunReport& report)
{
    Options options("velior-cli ports [--json]",
                    Tr("Показывает имена портов от COM1 до COM99, за которыми есть устройство: что это за "
                       "порт (USB-адаптер с его кодами производителя и изделия, встроенный, Bluetooth, "
                       "виртуальный) и само устройство; затем адаптеры с неполадками (нет драйвера, устройство не "
                       "запускается) и что с ними делать.") +
                        std::string(" ") + PortNamesHelp());
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    std::vector<PortDescription> ports = DescribedPorts();
    std::vector<PortTrouble> troubles = PortTroubles();
    const std::string none = ports.empty() ? Tr(kNoPortsText) : "";
    const std::string note = LeftOutDevicesNote();
    if (report.Json()) {
        // What the list says beside the ports, as it says it.
        report.Result().ports = std::move(ports);
        report.Result().troubles = std::move(troubles);
        return report.End(kEndDone, none + (!none.empty() && !note.empty() ? "\n" : "") + note);
    }
    std::string text = none.empty() ? "" : none + "\n";
    for (const PortDescription& port : ports) text += PortDetailsText(port) + "\n";
    if (!troubles.empty()) text += std::string("\n") + Tr("Адаптеры с неполадками:") + "\n";
    for (const PortTrouble& trouble : troubles) text += TroubleText(trouble) + "\n";
    if (!note.empty()) text += "\n" + note + "\n";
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
