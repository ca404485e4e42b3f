// Port names on Windows: COM1 to COM99 are the system's own names and are used as they are; the
// ports present are those the serial drivers list under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM.
// A device path (\\.\NAME) is taken as it is.

#include <windows.h>

#include <algorithm>

#include "lang/translate.h"
#include "platform/port_names.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

constexpr wchar_t kSerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr DWORD kMaxValueLength = 256;  // characters; port names are a few

bool IsDevicePath(const std::string& name)
{
    return name.rfind("\\\\.\\", 0) == 0 || name.rfind("\\\\?\\", 0) == 0;
}

// The ports the serial drivers list: the driver's device name and the COM name of each.
std::vector<PresentPort> ListedPorts()
{
    std::vector<PresentPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[kMaxValueLength];
        DWORD valueNameLength = kMaxValueLength;
        wchar_t data[kMaxValueLength + 1] = {};
        DWORD dataSize = kMaxValueLength * sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        // data ends with its NUL, or within the zeroed buffer
        ports.push_back({Utf8FromWide(data), Utf8FromWide(std::wstring(valueName, valueNameLength))});
    }
    RegCloseKey(key);
    // COM names in numeric order, then any other names the drivers gave.
    const auto order = [](const PresentPort& port) {
        return std::make_pair(ComPortNumber(port.name).value_or(kLastComPort + 1), port.name);
    };
    std::sort(ports.begin(), ports.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return ports;
}

}  // namespace

std::vector<std::string> ListSerialDevices()
{
    std::vector<std::string> names;
    for (PresentPort& port : ListedPorts()) names.push_back(std::move(port.name));
    return names;
}

std::vector<PresentPort> PresentPorts()
{
    std::vector<PresentPort> present;
    for (PresentPort& port : ListedPorts()) {
        const bool taken = std::any_of(present.begin(), present.end(),
                                       [&](const PresentPort& kept) { return kept.device == port.device; });
        if (ComPortNumber(port.name) && !taken) present.push_back(std::move(port));
    }
    return present;
}

std::string PortNamesHelp()
{
    return Tr("COMn — порт Windows с этим именем; порты, которые есть в системе, показывает velior-cli ports.");
}

std::string LeftOutDevicesNote()
{
    return {};  // the system lists its ports itself
}

std::optional<std::string> ResolvePortName(const std::string& name)
{
    if (IsDevicePath(name)) return name;
    const std::optional<int> number = ComPortNumber(name);
    if (!number) return std::nullopt;
    return "COM" + std::to_string(*number);
}

}  // namespace velior
