/*
 * Turns the texts Windows gives for a port into a PortDescription, and a description into lines
 * for people, a key that recognises an adapter and a word for scripts. DescribeWindowsPort does
 * the first: the enumerator settles the kind, and the ids, serial number and product name are cut
 * out of longer strings. The texts for people build on each other: PortDetailsText extends
 * PortEntryText, which extends PortSummary.
 */
#include "platform/port_description.h"

#include <algorithm>
#include <cctype>

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {
namespace {

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The four hex digits after key ("VID_", "PID_") in a hardware or instance id; empty when absent.
std::string IdAfter(const std::string& id, const std::string& key)
{
    // The search is made in upper case, so key must be upper case too. In "USB\VID_1A86&PID_7523",
    // "VID_" is found at 4, the digits are taken from 8, and "1a86" is returned.
    const std::string upper = Upper(id);
    const std::size_t at = upper.find(key);
    if (at == std::string::npos || at + key.size() + 4 > upper.size()) return {};
    const std::string digits = upper.substr(at + key.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); })) return {};
    return Lower(digits);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    // Starting with one part makes the count always one more than the separators: an empty text
    // gives one empty part, and two separators in a row give an empty part between them.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The serial number an instance id carries. A USB device with a serial number of its own gets it as
// the id's last part; without one, Windows makes up a part with '&' in it, which names only the
// place. The FTDI driver's own bus puts it third in "VID_0403+PID_6001+A50285BIA", followed by the
// letter of the chip's channel.
std::string SerialOfInstance(const std::string& instanceId, const std::string& enumerator)
{
    const std::vector<std::string> parts = Split(instanceId, '\\');
    // "USB\VID_1A86&PID_7523\5&2F3C1B2&0&2" splits into bus, device and last part; an id of
    // another shape has no serial number to offer.
    if (parts.size() != 3) return {};
    if (enumerator == "FTDIBUS") {
        const std::vector<std::string> fields = Split(parts[1], '+');
        // At least two characters are needed, so that something is left once the channel letter
        // goes: "A50285BIA" becomes "A50285BI".
        if (fields.size() != 3 || fields[2].size() < 2) return {};
        return fields[2].substr(0, fields[2].size() - 1);
    }
    if (enumerator == "USB" && parts[2].find('&') == std::string::npos) return parts[2];
    return {};
}

// "USB-SERIAL CH340 (COM5)" without its " (COM5)".
std::string WithoutPortName(const std::string& friendlyName, const std::string& portName)
{
    const std::string suffix = " (" + portName + ")";
    // The strict comparison keeps a name that is nothing but the suffix, so the product does not
    // become empty.
    if (friendlyName.size() > suffix.size() &&
        Upper(friendlyName.substr(friendlyName.size() - suffix.size())) == Upper(suffix)) {
        return friendlyName.substr(0, friendlyName.size() - suffix.size());
    }
    return friendlyName;
}

PortKind KindOfEnumerator(const std::string& enumerator)
{
    // The comparisons are exact, so the enumerator must already be in upper case, as
    // DescribeWindowsPort passes it.
    if (enumerator == "USB" || enumerator == "FTDIBUS" || enumerator == "USBSER") return PortKind::USB;
    if (enumerator.rfind("BTH", 0) == 0) return PortKind::BLUETOOTH;  // BTHENUM, BTHMODEM
    if (enumerator == "ACPI" || enumerator == "PCI" || enumerator.rfind("PNP", 0) == 0) return PortKind::BUILT_IN;
    return PortKind::VIRTUAL;  // ROOT and the buses of port emulators
}

}  // namespace

std::string KindText(PortKind kind)
{
    switch (kind) {
        case PortKind::USB:
            return Tr("USB-адаптер");
        case PortKind::BUILT_IN:
            return Tr("встроенный");
        case PortKind::BLUETOOTH:
            return "Bluetooth";
        case PortKind::VIRTUAL:
            break;
    }
    return Tr("виртуальный");
}

std::string PortSummary(const PortDescription& port)
{
    switch (port.kind) {
        case PortKind::USB: {
            std::string text = port.product.empty() ? Tr("USB-адаптер") : port.product;
            if (!port.vendorId.empty()) text += " (" + port.vendorId + ":" + port.productId + ")";
            return text;
        }
        case PortKind::BUILT_IN:
            return Tr("встроенный порт");
        case PortKind::BLUETOOTH:
            return port.product.empty() ? "Bluetooth" : port.product + " (Bluetooth)";
        case PortKind::VIRTUAL:
            break;
    }
    return Tr("виртуальный порт");
}

std::string PortEntryText(const PortDescription& port)
{
    return port.name + " — " + PortSummary(port);
}

std::string PortDetailsText(const PortDescription& port)
{
    std::string text = PortEntryText(port);
    if (!port.device.empty()) text += ", " + port.device;
    if (!port.serialNumber.empty()) text += Fill(Tr(", серийный номер %1"), {port.serialNumber});
    if (!port.usbLocation.empty()) text += ", USB " + port.usbLocation;
    if (!port.driver.empty()) text += Fill(Tr(", драйвер %1"), {port.driver});
    // The version is printed only after a driver's name, since alone it would read as part of
    // whatever precedes it.
    if (!port.driver.empty() && !port.driverVersion.empty()) text += " " + port.driverVersion;
    return text;
}

std::string AdapterKey(const PortDescription& port)
{
    if (port.kind != PortKind::USB) return {};
    const std::string ids = port.vendorId + ":" + port.productId;
    // The words "serial" and "at" keep the two forms apart, so a serial number cannot match a
    // location spelled the same: "0403:6001 serial A50285BI" against "1a86:7523 at
    // Port_#0002.Hub_#0001".
    if (!port.serialNumber.empty()) return ids + " serial " + port.serialNumber;
    if (!port.usbLocation.empty()) return ids + " at " + port.usbLocation;
    return {};
}

bool SearchedUnasked(const PortDescription& port)
{
    return port.named || port.kind == PortKind::USB || port.kind == PortKind::BUILT_IN;
}

std::string KindKey(PortKind kind)
{
    switch (kind) {
        case PortKind::USB:
            return "usb";
        case PortKind::BUILT_IN:
            return "built-in";
        case PortKind::BLUETOOTH:
            return "bluetooth";
        case PortKind::VIRTUAL:
            break;
    }
    return "virtual";
}

void ReadUsbIds(const std::string& id, std::string& vendorId, std::string& productId)
{
    vendorId = IdAfter(id, "VID_");
    productId = IdAfter(id, "PID_");
    // Half a pair identifies no product, so one missing id clears the other as well.
    if (vendorId.empty() || productId.empty()) {
        vendorId.clear();
        productId.clear();
    }
}

PortDescription DescribeWindowsPort(const WindowsPortRecord& record)
{
    PortDescription port;
    port.name = Upper(record.portName);
    port.device = record.device;
    const std::string enumerator = Upper(record.enumerator);
    port.kind = KindOfEnumerator(enumerator);
    // The instance id stands in when there is no hardware id. IdAfter finds its key anywhere in
    // the text, so the '+' separators of the FTDI bus do as well as '&'.
    ReadUsbIds(record.hardwareId.empty() ? record.instanceId : record.hardwareId, port.vendorId, port.productId);
    port.product = WithoutPortName(record.friendlyName, record.portName);
    port.serialNumber = SerialOfInstance(record.instanceId, enumerator);
    // PortDetailsText writes "USB " before any location it finds, so the location of a port of
    // another kind must not be stored here.
    if (port.kind == PortKind::USB) port.usbLocation = record.location;
    port.driver = record.service;
    port.driverVersion = record.driverVersion;
    return port;
}

}  // namespace velior
