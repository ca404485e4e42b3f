// COM names resolved on a fake device tree, never on the machine's own devices.

#include "platform/port_names_linux.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using velior::DeviceTree;

// A fake /dev, /sys/class/tty and /proc/consoles in a temporary directory.
class FakeTree {
public:
    FakeTree()
    {
        std::string pattern = (fs::temp_directory_path() / "velior-ports-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        tree = {root / "dev", root / "sys", root / "consoles"};
        fs::create_directories(tree.dev);
        fs::create_directories(tree.sysClassTty);
        Consoles("");
    }
    ~FakeTree() { fs::remove_all(root); }

    void Device(const std::string& name) { std::ofstream(tree.dev / name).put('\n'); }

    // A ttyS slot as the 8250 driver shows it: with or without a device behind it, with a port type.
    void Uart(const std::string& name, bool device, const char* type)
    {
        Device(name);
        const fs::path entry = tree.sysClassTty / name;
        fs::create_directories(entry);
        if (device) fs::create_directories(entry / "device");
        if (type != nullptr) std::ofstream(entry / "type") << type << "\n";
    }

    void Consoles(const std::string& text) { std::ofstream(tree.consoles) << text; }

    fs::path root;
    DeviceTree tree;
};

velior::EnvironmentLookup Environment(std::map<std::string, std::string> values)
{
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(PortNames, SerialDevicesInOrderWithoutConsolesAndEmptyUartSlots)
{
    FakeTree fake;
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM1", "ttyACM0", "tty0", "tty1", "ttyUSBx",
                             "ttyUSB01", "pts", "console"}) {
        fake.Device(name);
    }
    fake.Uart("ttyS0", true, "4");   // a real UART, but the system console
    fake.Uart("ttyS1", true, "4");   // a real UART
    fake.Uart("ttyS2", true, "0");   // an empty slot
    fake.Uart("ttyS3", false, "4");  // nothing behind it
    fake.Uart("ttyS4", true, nullptr);
    fake.Uart("ttyS12", true, "16");
    fake.Consoles("ttyS0                -W- (EC  p a)    4:64\ntty0                 -WU (E  p  )    4:1\n");

    const std::string dev = fake.tree.dev.string();
    const std::vector<std::string> expected = {dev + "/ttyUSB0", dev + "/ttyUSB2", dev + "/ttyUSB10", dev + "/ttyACM0",
                                               dev + "/ttyACM1", dev + "/ttyS1",   dev + "/ttyS12"};
    EXPECT_EQ(velior::ListSerialDevices(fake.tree), expected);

    const auto none = Environment({});
    EXPECT_EQ(velior::ResolvePortName("COM1", fake.tree, none), dev + "/ttyUSB0");
    EXPECT_EQ(velior::ResolvePortName("com3", fake.tree, none), dev + "/ttyUSB10");
    EXPECT_EQ(velior::ResolvePortName("COM7", fake.tree, none), dev + "/ttyS12");
    EXPECT_EQ(velior::ResolvePortName("COM8", fake.tree, none), std::nullopt);
}

// When the list of consoles cannot be read, no UART is offered (any might be the console); USB
// and ACM adapters still are, and the user is told why the rest are not.
TEST(PortNames, UnreadableConsoleListOffersNoUart)
{
    FakeTree fake;
    fake.Device("ttyUSB0");
    fake.Device("ttyACM0");
    fake.Uart("ttyS0", true, "4");
    fake.Uart("ttyS1", true, "4");
    EXPECT_EQ(velior::LeftOutDevicesNote(fake.tree), "");
    EXPECT_EQ(velior::ListSerialDevices(fake.tree).size(), 4u);

    fs::remove(fake.tree.consoles);
    const std::string dev = fake.tree.dev.string();
    EXPECT_EQ(velior::ListSerialDevices(fake.tree), (std::vector<std::string>{dev + "/ttyUSB0", dev + "/ttyACM0"}));
    EXPECT_EQ(velior::ResolvePortName("COM3", fake.tree, Environment({})), std::nullopt);
    EXPECT_NE(velior::LeftOutDevicesNote(fake.tree).find("ttyS"), std::string::npos);
}

TEST(PortNames, NamesAndTheEnvironment)
{
    FakeTree fake;
    fake.Device("ttyUSB0");
    const auto environment =
        Environment({{"VELIOR_COM1", "/dev/pts/4"}, {"VELIOR_COM5", "/dev/pts/9"}, {"VELIOR_COM2", ""}});
    struct Case {
        std::string name;
        std::optional<std::string> device;
    };
    const std::vector<Case> cases = {
        {"COM1", "/dev/pts/4"},                                    // the environment comes first
        {"COM5", "/dev/pts/9"},           {"COM2", std::nullopt},  // set but empty: as if unset, and there is no second
                                                                   // device
        {"/dev/ttyUSB7", "/dev/ttyUSB7"}, {"COM0", std::nullopt}, {"COM100", std::nullopt},  {"COM01", std::nullopt},
        {"COMx", std::nullopt},           {"COM", std::nullopt},  {"ttyUSB0", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velior::ResolvePortName(c.name, fake.tree, environment), c.device);
    }
    EXPECT_EQ(velior::ComPortNumber("COM99"), 99);
    EXPECT_EQ(velior::ComPortNumber("COM100"), std::nullopt);
}

TEST(PortNames, MissingTreeHasNoDevices)
{
    const DeviceTree nowhere{"/nonexistent/dev", "/nonexistent/sys", "/nonexistent/consoles"};
    EXPECT_TRUE(velior::ListSerialDevices(nowhere).empty());
    EXPECT_EQ(velior::ResolvePortName("COM1", nowhere, Environment({})), std::nullopt);
    EXPECT_TRUE(velior::PresentPorts(nowhere, Environment({})).empty());
}

// velior-cli ports: every name that leads to a device present, and none that does not.
TEST(PortNames, PresentPortsAreTheNamesWithADeviceThere)
{
    FakeTree fake;
    fake.Device("ttyUSB0");
    fake.Device("ttyACM3");
    fake.Device("pts-here");
    const std::string here = (fake.tree.dev / "pts-here").string();
    const auto environment = Environment({{"VELIOR_COM2", here}, {"VELIOR_COM7", "/nonexistent/pts/9"}});
    const std::vector<velior::PresentPort> expected = {
        {"COM1", (fake.tree.dev / "ttyUSB0").string()},
        {"COM2", here},  // the environment's, in place of the second device found
    };
    EXPECT_EQ(velior::PresentPorts(fake.tree, environment), expected);
}

// The one list of ports present that the write dialogs, the search and velior-cli ports offer: a
// name whose device is not there is left out, and two names that lead to one device give one port,
// under the first name.
TEST(PortNames, PresentPortsLeaveOutWhatIsNotThereAndTakeEachDeviceOnce)
{
    FakeTree fake;
    fake.Device("ttyUSB0");
    fake.Device("ptmx");
    const std::string ptmx = (fake.tree.dev / "ptmx").string();
    const std::string usb = (fake.tree.dev / "ttyUSB0").string();
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<velior::PresentPort> expected;
    };
    const std::vector<Case> cases = {
        {"a missing file, then one device named twice",
         {{"VELIOR_COM1", (fake.tree.dev / "gone").string()}, {"VELIOR_COM2", ptmx}, {"VELIOR_COM3", ptmx}},
         {{"COM2", ptmx}}},
        {"the environment names the device a later name finds", {{"VELIOR_COM2", usb}}, {{"COM1", usb}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velior::PresentPorts(fake.tree, Environment(c.environment)), c.expected);
    }
}

}  // namespace
