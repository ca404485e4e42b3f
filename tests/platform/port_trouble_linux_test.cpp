// USB-serial adapters with no driver bound, read from a /sys/bus/usb/devices the test builds.

#include "platform/port_trouble_linux.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void Device(const fs::path& folder, const char* vendor, const char* product, const char* name, bool bound)
{
    fs::create_directories(folder / (folder.filename().string() + ":1.0"));
    std::ofstream(folder / "idVendor") << vendor << "\n";
    std::ofstream(folder / "idProduct") << product << "\n";
    std::ofstream(folder / "product") << name << "\n";
    if (bound) fs::create_directories(folder / (folder.filename().string() + ":1.0") / "driver");
}

TEST(PortTroubleLinux, AKnownChipWithNoDriverBound)
{
    velior::test::TempFolder usb("velior-usb");
    Device(usb.PathOf("1-1"), "067b", "2303", "USB-Serial Controller", false);  // no driver: no port
    Device(usb.PathOf("1-2"), "1a86", "7523", "USB Serial", true);              // working
    Device(usb.PathOf("1-3"), "046d", "c077", "USB Optical Mouse", false);      // no serial chip
    fs::create_directories(usb.PathOf("1-1:1.0"));                              // an interface, no device
    fs::create_directories(usb.PathOf("usb1"));                                 // a root hub without ids

    const std::vector<velior::PortTrouble> troubles = velior::PortTroubles(usb.Path());
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0], (velior::PortTrouble{"067b", "2303", "USB-Serial Controller", "", "", 0}));
    EXPECT_TRUE(velior::PortTroubles("/nonexistent/velior").empty());
}

}  // namespace
