#pragma once
// The port names the user picks (COM1 to COM99) and the serial devices they stand for.
// On Linux a COM name resolves to the device named by the environment variable VELIOR_COMn when it
// is set, else to the n-th serial device present: /dev/ttyUSB*, then /dev/ttyACM*, then /dev/ttyS*
// backed by a real UART, each in numeric order. A device that serves as a system console is never
// offered: writing a logo there would disturb the system.
// The roots of /dev, /sys and /proc and the environment can be replaced, so tests run on a fake tree.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velior {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 99;

// Where the system shows its devices.
struct DeviceTree {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sysClassTty = "/sys/class/tty";
    std::filesystem::path consoles = "/proc/consoles";
};

// The value of an environment variable, nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ProcessEnvironment(const std::string& name);

// n of a name "COMn" (any case) with n from 1 to 99 written without leading zeros; nullopt otherwise.
std::optional<int> ComPortNumber(const std::string& name);

// The serial devices present, in the order COM names take them.
std::vector<std::string> ListSerialDevices(const DeviceTree& tree = {});

// The device a port name stands for: a COM name as above, a name holding a '/' as the path it is.
// nullopt when there is none (COM0, COM100, COMx, a COM number beyond the devices present).
std::optional<std::string> ResolvePortName(const std::string& name, const DeviceTree& tree = {},
                                           const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace velior
