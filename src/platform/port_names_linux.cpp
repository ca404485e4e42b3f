#include "platform/port_names_linux.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {
namespace {

namespace fs = std::filesystem;

// Device families in the order COM names take them.
constexpr const char* kFamilies[] = {"ttyUSB", "ttyACM", "ttyS"};
constexpr const char* kUartFamily = "ttyS";
constexpr const char* kEnvironmentPrefix = "VELIOR_COM";

bool AllDigits(const std::string& text)
{
    // The cast to unsigned char matters: isdigit is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The device names in the first column of /proc/consoles; nullopt when it cannot be read.
std::optional<std::set<std::string>> Consoles(const fs::path& file)
{
    std::ifstream in(file);
    // A file that opens but lists nothing gives an empty set, not nullopt: the first means no
    // consoles, the second that they are unknown, and ListSerialDevices then drops ttyS*.
    if (!in) return std::nullopt;
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.insert(name);
    }
    return names;
}

// The 8250 driver creates ttyS0 to ttyS3 (or more) whether a UART is there or not; an empty slot
// reports the port type 0 (unknown). A real one has a device behind it and a non-zero type.
bool BackedByUart(const fs::path& sysClassTty, const std::string& name)
{
    std::error_code error;
    const fs::path entry = sysClassTty / name;
    if (!fs::exists(entry / "device", error)) return false;
    std::ifstream in(entry / "type");
    long type = 0;
    // A type that is missing or not a number fails the extraction and counts as no UART.
    return static_cast<bool>(in >> type) && type != 0;
}

// Numbers n of the entries <family>n in dir, ascending.
std::vector<unsigned long> FamilyNumbers(const fs::path& dir, const std::string& family)
{
    std::vector<unsigned long> numbers;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop just ends
    // with the numbers found so far.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, family.size(), family) != 0) continue;
        const std::string suffix = name.substr(family.size());
        // At most nine digits keep stoul in range even where long has 32 bits. Leading zeros are
        // refused because the name is rebuilt from the number: ttyUSB07 would come back as
        // ttyUSB7, another device.
        if (!AllDigits(suffix) || suffix.size() > 9 || (suffix.size() > 1 && suffix[0] == '0')) continue;
        numbers.push_back(std::stoul(suffix));
    }
    // Directory order is unspecified, and sorting as text would put ttyUSB10 before ttyUSB2.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, since a later setenv or putenv may invalidate getenv's pointer.
    return std::string(value);
}

std::vector<std::string> ListSerialDevices(const DeviceTree& tree)
{
    const std::optional<std::set<std::string>> consoles = Consoles(tree.consoles);
    std::vector<std::string> devices;
    for (const std::string family : kFamilies) {
        // Without the list of consoles any UART might be one, so none is offered. USB and ACM
        // adapters are never consoles.
        if (family == kUartFamily && !consoles) continue;
        for (unsigned long number : FamilyNumbers(tree.dev, family)) {
            const std::string name = family + std::to_string(number);
            if (consoles && consoles->count(name) != 0) continue;
            if (family == kUartFamily && !BackedByUart(tree.sysClassTty, name)) continue;
            devices.push_back((tree.dev / name).string());
        }
    }
    return devices;
}

std::string LeftOutDevicesNote(const DeviceTree& tree)
{
    if (Consoles(tree.consoles)) return {};
    return Fill(Tr("Список системных консолей (%1) прочитать не удалось, поэтому устройства ttyS* не предлагаются: любое "
                   "из них может быть консолью."),
                {tree.consoles.string()});
}

namespace {

// The environment's device for COMnumber when it names one.
std::optional<std::string> ChosenDevice(int number, const EnvironmentLookup& environment)
{
    std::optional<std::string> chosen = environment(kEnvironmentPrefix + std::to_string(number));
    if (chosen && chosen->empty()) return std::nullopt;  // set but empty: as if unset
    return chosen;
}

}  // namespace

std::optional<std::string> ResolvePortName(const std::string& name, const DeviceTree& tree,
                                           const EnvironmentLookup& environment)
{
    if (name.find('/') != std::string::npos) return name;
    const std::optional<int> number = ComPortNumber(name);
    if (!number) return std::nullopt;
    if (std::optional<std::string> chosen = ChosenDevice(*number, environment)) return chosen;
    const std::vector<std::string> devices = ListSerialDevices(tree);
    if (static_cast<std::size_t>(*number) > devices.size()) return std::nullopt;
    return devices[static_cast<std::size_t>(*number) - 1];
}

std::vector<PresentPort> PresentPorts(const DeviceTree& tree, const EnvironmentLookup& environment)
{
    // The devices are listed once for all 99 names: each name resolves as ResolvePortName does.
    const std::vector<std::string> devices = ListSerialDevices(tree);
    std::vector<PresentPort> present;
    const auto taken = [&](const std::string& device) {
        return std::any_of(present.begin(), present.end(), [&](const PresentPort& port) { return port.device == device; });
    };
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        std::optional<std::string> device = ChosenDevice(number, environment);
        std::error_code error;
        if (device && !fs::exists(*device, error)) continue;  // the environment names nothing there
        if (!device && static_cast<std::size_t>(number) <= devices.size())
            device = devices[static_cast<std::size_t>(number) - 1];
        if (device && !taken(*device)) present.push_back({"COM" + std::to_string(number), std::move(*device)});
    }
    return present;
}

std::vector<PresentPort> PresentPorts()
{
    return PresentPorts(DeviceTree{}, ProcessEnvironment);
}

std::string PortNamesHelp()
{
    return Tr("COMn — устройство из переменной окружения VELIOR_COMn, если она задана, иначе n-е найденное "
              "последовательное устройство (ttyUSB*, ttyACM*, затем ttyS*); системные консоли не предлагаются.");
}

std::vector<std::string> ListSerialDevices()
{
    return ListSerialDevices(DeviceTree{});
}

std::string LeftOutDevicesNote()
{
    return LeftOutDevicesNote(DeviceTree{});
}

std::optional<std::string> ResolvePortName(const std::string& name)
{
    return ResolvePortName(name, DeviceTree{}, ProcessEnvironment);
}

}  // namespace velior
