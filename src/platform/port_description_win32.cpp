// What the ports present are, on Windows: the ports that SERIALCOMM lists, each matched by its COM
// name with its device node of the ports class, whose properties SetupAPI and the device's registry
// keys give.

#include <algorithm>

#include "platform/device_properties_win32.h"
#include "platform/port_description.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

// GUID_DEVCLASS_PORTS, the class of COM and LPT ports.
constexpr GUID kPortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
constexpr DWORD kMaxText = 1024;  // characters of an instance id

std::vector<WindowsPortRecord> PortRecords()
{
    std::vector<WindowsPortRecord> records;
    HDEVINFO set = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return records;
    SP_DEVINFO_DATA node{};
    node.cbSize = sizeof(node);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &node); ++index) {
        WindowsPortRecord record;
        record.portName = DeviceKeyText(set, node, DIREG_DEV, L"PortName");
        if (record.portName.empty()) continue;  // a printer port, or a port without its driver
        record.friendlyName = DeviceProperty(set, node, SPDRP_FRIENDLYNAME);
        record.hardwareId = DeviceProperty(set, node, SPDRP_HARDWAREID);
        record.enumerator = DeviceProperty(set, node, SPDRP_ENUMERATOR_NAME);
        record.location = DeviceProperty(set, node, SPDRP_LOCATION_INFORMATION);
        record.service = DeviceProperty(set, node, SPDRP_SERVICE);
        record.driverVersion = DeviceKeyText(set, node, DIREG_DRV, L"DriverVersion");
        wchar_t instance[kMaxText] = {};
        if (SetupDiGetDeviceInstanceIdW(set, &node, instance, kMaxText, nullptr))
            record.instanceId = Utf8FromWide(instance);
        records.push_back(std::move(record));
    }
    SetupDiDestroyDeviceInfoList(set);
    return records;
}

// A port that no device node describes: the standard serial driver's devices are the board's own.
PortDescription Undescribed(const PresentPort& present)
{
    PortDescription port;
    port.name = present.name;
    port.device = present.device;
    if (present.device.rfind("\\Device\\Serial", 0) == 0) port.kind = PortKind::BUILT_IN;
    return port;
}

}  // namespace

std::vector<PortDescription> DescribedPorts()
{
    const std::vector<WindowsPortRecord> records = PortRecords();
    std::vector<PortDescription> ports;
    for (const PresentPort& present : PresentPorts()) {
        const auto record = std::find_if(records.begin(), records.end(), [&](const WindowsPortRecord& r) {
            return ComPortNumber(r.portName) == ComPortNumber(present.name);
        });
        if (record == records.end()) {
            ports.push_back(Undescribed(present));
            continue;
        }
        WindowsPortRecord matched = *record;
        matched.device = present.device;
        ports.push_back(DescribeWindowsPort(matched));
    }
    return ports;
}

}  // namespace velior
