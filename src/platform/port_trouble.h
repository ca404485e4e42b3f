#pragma once
// Serial adapters that are plugged in but give no port, or a port that does not work, said in words
// with what to do: on Windows a device node with a problem code (10: it does not start, 28: no
// driver, ...), on Linux a known USB-serial chip with no driver bound. The texts are the same code
// on both platforms; port_trouble_linux.cpp and port_trouble_win32.cpp find the devices.

#include <string>
#include <vector>

namespace velior {

struct PortTrouble {
    std::string vendorId;   // four lower-case hex digits
    std::string productId;  // likewise
    std::string product;    // as the system names the device; may be empty
    std::string driver;     // the driver it concerns, when known
    std::string driverVersion;
    int problem = 0;  // Windows' problem code; 0: no driver bound (Linux)

    bool operator==(const PortTrouble&) const = default;
};

// "USB-SERIAL CH340 (1a86:7523): устройство не запускается (код 10). <what to do>"
std::string TroubleText(const PortTrouble& trouble);

// Whether a USB vendor is one of the serial chips whose troubles are told (CH34x, PL2303, FTDI,
// CP210x).
bool IsSerialChipVendor(const std::string& vendorId);

// The troubles of the adapters present.
std::vector<PortTrouble> PortTroubles();

}  // namespace velior
