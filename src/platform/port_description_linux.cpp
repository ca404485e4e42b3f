// What the ports present are, on Linux: sysfs tells what is behind each tty (the USB device with its
// ids, names and place on the bus; the driver bound); udev's /dev/serial/by-id names the product of
// a device that does not name it itself.

#include <fstream>

#include "platform/port_description.h"
#include "platform/port_names_linux.h"

namespace velior {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBluetoothFamily = "rfcomm";
constexpr const char* kUsbIdFile = "idVendor";  // only a USB device has it

std::string Attribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The entry of folder (a /dev/serial one) that leads to device, by its name; empty when none does.
std::string LinkTo(const fs::path& folder, const fs::path& device)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code unresolved;
        if (fs::canonical(it->path(), unresolved) == device && !unresolved) return it->path().filename().string();
    }
    return {};
}

// udev's by-id name "usb-Arduino__www.arduino.cc__0043_8573632-if00": the product's words between
// "usb-" and the adapter's serial number or "-if", udev's '_' for any blank or sign read as one space.
std::string ProductOfById(const std::string& name, const std::string& serial)
{
    if (!StartsWith(name, "usb-")) return {};
    std::string words =
        name.substr(4, name.rfind("-if") == std::string::npos ? std::string::npos : name.rfind("-if") - 4);
    const std::string serialPart = "_" + serial;
    if (!serial.empty() && words.size() > serialPart.size() &&
        words.compare(words.size() - serialPart.size(), serialPart.size(), serialPart) == 0) {
        words.resize(words.size() - serialPart.size());
    }
    std::string product;
    for (char c : words) {
        if (c != '_')
            product += c;
        else if (!product.empty() && product.back() != ' ')
            product += ' ';
    }
    while (!product.empty() && product.back() == ' ') product.pop_back();
    return product;
}

void ReadUsbDevice(const fs::path& usb, PortDescription& port)
{
    port.kind = PortKind::USB;
    port.vendorId = Attribute(usb / "idVendor");
    port.productId = Attribute(usb / "idProduct");
    port.product = Attribute(usb / "product");
    port.serialNumber = Attribute(usb / "serial");
    port.usbLocation = usb.filename().string();  // the kernel names a USB device by its bus and ports
}

}  // namespace

PortDescription DescribePort(const PresentPort& present, const DeviceTree& tree)
{
    PortDescription port;
    port.name = present.name;
    port.device = present.device;
    std::error_code error;
    fs::path real = fs::canonical(present.device, error);
    if (error) real = present.device;
    const std::string name = real.filename().string();
    if (StartsWith(name, kBluetoothFamily)) {
        port.kind = PortKind::BLUETOOTH;
        return port;
    }
    const fs::path device = fs::canonical(tree.sysClassTty / name / "device", error);
    if (error) return port;  // a pseudo-terminal and its like: nothing stands behind it
    port.kind = PortKind::BUILT_IN;
    if (fs::is_symlink(device / "driver", error))
        port.driver = fs::read_symlink(device / "driver", error).filename().string();
    // A USB adapter's tty hangs below its interface, which hangs below the USB device.
    for (fs::path up = device; up.has_relative_path(); up = up.parent_path()) {
        if (fs::exists(up / kUsbIdFile, error)) {
            ReadUsbDevice(up, port);
            break;
        }
    }
    if (port.kind == PortKind::USB && port.product.empty())
        port.product = ProductOfById(LinkTo(tree.dev / "serial" / "by-id", real), port.serialNumber);
    return port;
}

std::vector<PortDescription> DescribedPorts(const DeviceTree& tree, const EnvironmentLookup& environment)
{
    std::vector<PortDescription> ports;
    for (const PresentPort& present : PresentPorts(tree, environment)) {
        ports.push_back(DescribePort(present, tree));
        const std::optional<std::string> chosen =
            environment("VELIOR_COM" + std::to_string(*ComPortNumber(present.name)));
        ports.back().named = chosen && !chosen->empty();
    }
    return ports;
}

std::vector<PortDescription> DescribedPorts()
{
    return DescribedPorts(DeviceTree{}, ProcessEnvironment);
}

}  // namespace velior
