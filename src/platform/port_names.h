#pragma once
// The port names the user picks (COM1 to COM99) and the serial devices they stand for.
// On Linux a COM name stands for a device found as port_names_linux.h says; on Windows it is the
// system's own name of the port, used as it is.

#include <optional>
#include <string>
#include <vector>

#include "lang/translate.h"

namespace velior {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 99;

// What every front end says when no port is present, and in place of the device of a name that
// leads to none.
inline constexpr char kNoPortsText[] = N_("Последовательные порты не найдены.");
inline constexpr char kNoDeviceText[] = N_("нет устройства");

// n of a name "COMn" (any case) with n from 1 to 99 written without leading zeros; nullopt otherwise.
std::optional<int> ComPortNumber(const std::string& name);

// The serial devices present, in the order COM names take them (Linux), or the ports the system
// lists (Windows).
std::vector<std::string> ListSerialDevices();

// What the user should know about serial devices left out of that list for safety, in Russian;
// empty when none was (on Linux: the list of system consoles could not be read, so no ttyS* device
// is offered).
std::string LeftOutDevicesNote();

// The device a port name stands for, as OpenSerialLine takes it; nullopt when there is none.
std::optional<std::string> ResolvePortName(const std::string& name);

// A COM name that leads to a device present, and that device.
struct PresentPort {
    std::string name;    // COMn
    std::string device;  // Linux: its path; Windows: the driver's device name

    bool operator==(const PresentPort&) const = default;
};

// The COM names that lead to a device present, in numeric order, each device once: under the first
// name that leads to it. On Linux a name counts when the device it resolves to exists (a VELIOR_COMn
// naming nothing there does not); on Windows, where every COM name stands for itself, when the
// system lists the port. The write dialogs, the search and velior-cli ports all offer these.
std::vector<PresentPort> PresentPorts();
// Their names alone.
std::vector<std::string> PresentPortNames();

// How the COM names find their devices on this platform, in Russian, for velior-cli's help.
std::string PortNamesHelp();

}  // namespace velior
