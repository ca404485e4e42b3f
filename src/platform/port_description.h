#pragma once
// What a port present is: the adapter or the board behind a COM name, as far as the system tells.
// Linux reads sysfs and /dev/serial (port_description_linux.cpp); Windows reads SetupAPI and the
// registry (port_description_win32.cpp), whose answers are turned into a description here, so that
// the reading of those answers is the same code on both platforms.

#include <string>
#include <vector>

#include "platform/port_names.h"

namespace velior {

enum class PortKind { USB, BUILT_IN, BLUETOOTH, VIRTUAL };

struct PortDescription {
    std::string name;    // COMn
    std::string device;  // as PresentPort says
    PortKind kind = PortKind::VIRTUAL;
    std::string vendorId;       // USB: four lower-case hex digits; empty otherwise
    std::string productId;      // likewise
    std::string product;        // the chip's or the product's name, as the system gives it
    std::string serialNumber;   // the adapter's own, when it has one
    std::string usbLocation;    // its place on the USB tree: Linux "1-2.3", Windows "Port_#0002.Hub_#0001"
    std::string driver;         // the driver bound to it
    std::string driverVersion;  // where the system says it
    bool named = false;         // its device named by the user (Linux: VELIOR_COMn), not found by the system

    bool operator==(const PortDescription&) const = default;
};

// The kind in words: "USB-адаптер", "встроенный", "Bluetooth", "виртуальный".
std::string KindText(PortKind kind);

// What the port is, in a few words: "USB-SERIAL CH340 (1a86:7523)", "встроенный порт",
// "Bluetooth", "виртуальный порт".
std::string PortSummary(const PortDescription& port);

// The entry of a port present in the lists of ports: "COM5 — USB-SERIAL CH340 (1a86:7523)".
std::string PortEntryText(const PortDescription& port);

// All that is known of the port, on one line: the entry, the device, then the serial number, the
// USB location and the driver where known: "COM7 — FT232R USB UART (0403:6001), /dev/ttyUSB1,
// серийный номер A50285BI, USB 1-1.4, драйвер ftdi_sio".
std::string PortDetailsText(const PortDescription& port);

// What tells this adapter from any other wherever it is plugged in or whatever its COM name: its
// USB ids with its serial number, or without one, with its USB location (the same adapter in the
// same socket). Empty for a port that is no USB adapter or says neither.
std::string AdapterKey(const PortDescription& port);

// Whether a search that was not pointed at this port takes it: a USB adapter, a built-in port, or a
// port the user named. A Bluetooth port may start a connection to a far device at each probe, and a
// virtual one leads to another program: those only when named or asked for.
bool SearchedUnasked(const PortDescription& port);

// The kind as a word for scripts: "usb", "built-in", "bluetooth", "virtual".
std::string KindKey(PortKind kind);

// The ports present (PresentPorts), each with what it is, in the same order.
std::vector<PortDescription> DescribedPorts();

// What the registry and SetupAPI say of one device node of the ports class, as Windows gives the
// texts; DescribeWindowsPort reads them.
struct WindowsPortRecord {
    std::string portName;       // the hardware key's PortName ("COM5")
    std::string device;         // the driver's device name, from SERIALCOMM ("\Device\Serial0")
    std::string friendlyName;   // "USB-SERIAL CH340 (COM5)"
    std::string hardwareId;     // the first hardware id ("USB\VID_1A86&PID_7523&REV_0254")
    std::string instanceId;     // "USB\VID_1A86&PID_7523\5&2F3C1B2&0&2"
    std::string enumerator;     // "USB", "FTDIBUS", "BTHENUM", "ACPI", "ROOT", ...
    std::string location;       // the location information ("Port_#0002.Hub_#0001")
    std::string service;        // the driver's service ("CH341SER_A64")
    std::string driverVersion;  // the driver key's DriverVersion ("3.8.2023.2")
};
PortDescription DescribeWindowsPort(const WindowsPortRecord& record);
// The USB ids a hardware or instance id carries ("USB\VID_1A86&PID_7523..."), lower case; both
// empty unless it carries both.
void ReadUsbIds(const std::string& id, std::string& vendorId, std::string& productId);

}  // namespace velior
