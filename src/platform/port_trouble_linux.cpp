// Serial adapters without a driver on Linux: a USB device of a known serial chip none of whose
// interfaces has a driver bound, so that no tty was made for it.

#include "platform/port_trouble_linux.h"

#include <algorithm>
#include <fstream>

namespace velior {
namespace {

namespace fs = std::filesystem;

std::string Attribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The device's interfaces are the folders "<device>:<configuration>.<interface>" in it.
bool AnyDriverBound(const fs::path& device)
{
    const std::string prefix = device.filename().string() + ":";
    std::error_code error;
    for (fs::directory_iterator it(device, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code unbound;
        if (fs::exists(it->path() / "driver", unbound)) return true;
    }
    return false;
}

}  // namespace

std::vector<PortTrouble> PortTroubles(const fs::path& usbDevices)
{
    std::vector<PortTrouble> troubles;
    std::error_code error;
    for (fs::directory_iterator it(usbDevices, error), end; !error && it != end; it.increment(error)) {
        const fs::path device = it->path();
        const std::string vendor = Attribute(device / "idVendor");
        if (vendor.empty() || !IsSerialChipVendor(vendor) || AnyDriverBound(device)) continue;
        PortTrouble trouble;
        trouble.vendorId = vendor;
        trouble.productId = Attribute(device / "idProduct");
        trouble.product = Attribute(device / "product");
        troubles.push_back(std::move(trouble));
    }
    std::sort(troubles.begin(), troubles.end(), [](const PortTrouble& a, const PortTrouble& b) {
        return a.vendorId + a.productId + a.product < b.vendorId + b.productId + b.product;
    });
    return troubles;
}

std::vector<PortTrouble> PortTroubles()
{
    return PortTroubles("/sys/bus/usb/devices");
}

}  // namespace velior
