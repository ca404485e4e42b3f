// velior-cli ports: the COM names with the device each stands for, then the serial devices found.

#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/options.h"
#include "platform/port_names.h"

namespace velior::cli {
namespace {

int RunPorts(const Args& args)
{
    Options options("velior-cli ports",
                    "Показывает, какому устройству соответствует каждое имя порта от COM1 до COM99 "
                    "(переменная окружения VELIOR_COMn задаёт его явно), и найденные последовательные "
                    "устройства. Системные консоли не предлагаются.");
    if (!options.Parse(args)) return kExitOk;

    std::string text;
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        std::string name = "COM" + std::to_string(number);
        const std::optional<std::string> device = ResolvePortName(name);
        name.resize(6, ' ');
        text += name + device.value_or("нет") + "\n";
    }
    text += "\nНайденные последовательные устройства:\n";
    const std::vector<std::string> devices = ListSerialDevices();
    if (devices.empty()) text += "  нет\n";
    for (const std::string& device : devices) text += "  " + device + "\n";
    if (const std::string note = LeftOutDevicesNote(); !note.empty()) text += "\n" + note + "\n";
    if (!std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
        std::cerr << "velior-cli ports: не удалось вывести список портов\n";
        return kExitIncomplete;
    }
    return kExitOk;
}

const CommandRegistration kPorts({"ports", "показать имена портов и последовательные устройства", RunPorts, 60});

}  // namespace
}  // namespace velior::cli
