#pragma once
// Port names on Linux. A COM name resolves to the device named by the environment variable
// VELIOR_COMn when it is set, else to the n-th serial device present: /dev/ttyUSB*, then
// /dev/ttyACM*, then /dev/ttyS* backed by a real UART, each in numeric order. A device that serves
// as a system console is never offered: writing a logo there would disturb the system; when the
// list of consoles cannot be read, no ttyS* device is offered at all. A name
// holding a '/' is the path it is.
// The roots of /dev, /sys and /proc and the environment can be replaced, so tests run on a fake tree.

#include <filesystem>
#include <functional>

#include "platform/port_names.h"

namespace velior {

// Where the system shows its devices.
struct DeviceTree {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sysClassTty = "/sys/class/tty";
    std::filesystem::path consoles = "/proc/consoles";
};

// The value of an environment variable, nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

std::vector<std::string> ListSerialDevices(const DeviceTree& tree);
std::string LeftOutDevicesNote(const DeviceTree& tree);

// nullopt for COM0, COM100, COMx, or a COM number beyond the devices present.
std::optional<std::string> ResolvePortName(const std::string& name, const DeviceTree& tree,
                                           const EnvironmentLookup& environment);

// PresentPorts() on this tree and environment.
std::vector<PresentPort> PresentPorts(const DeviceTree& tree, const EnvironmentLookup& environment);

}  // namespace velior
