// What stands behind each port present, read from a sysfs and /dev tree the test builds as the
// kernel and udev lay them out (links from /sys/class/tty into /sys/devices), and from a real
// pseudo-terminal.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/port_names_linux.h"
#include "support/pty_peer.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using velior::PortDescription;
using velior::PortKind;

class FakeSystem {
public:
    FakeSystem() : folder("velior-port-description")
    {
        tree = {folder.Path() / "dev", folder.Path() / "sys/class/tty", folder.Path() / "consoles"};
        fs::create_directories(tree.dev / "serial/by-id");
        fs::create_directories(tree.sysClassTty);
        std::ofstream(tree.consoles) << "tty0                 -WU (E  p  )    4:1\n";
    }

    fs::path Devices() const { return folder.Path() / "sys/devices"; }

    // A USB device (1-2, ...) with the attributes given, each left out when empty.
    fs::path UsbDevice(const std::string& location, const std::string& vendor, const std::string& product,
                       const std::string& name, const std::string& serial)
    {
        const fs::path usb = Devices() / "pci0000:00/0000:00:14.0/usb1" / location;
        fs::create_directories(usb);
        Attribute(usb / "idVendor", vendor);
        Attribute(usb / "idProduct", product);
        Attribute(usb / "product", name);
        Attribute(usb / "serial", serial);
        return usb;
    }

    // The tty `name` whose device is `device`, driven by `driver` (none when empty), with its /dev node.
    void Tty(const std::string& name, const fs::path& device, const std::string& driver)
    {
        const fs::path own = device / "tty" / name;
        fs::create_directories(own);
        fs::create_directory_symlink(device, own / "device");
        fs::create_directory_symlink(own, tree.sysClassTty / name);
        if (!driver.empty()) {
            const fs::path bound = folder.Path() / "sys/bus/drivers" / driver;
            fs::create_directories(bound);
            fs::create_directory_symlink(bound, device / "driver");
        }
        Node(name);
    }

    void Node(const std::string& name) { std::ofstream(tree.dev / name).put('\n'); }
    void ById(const std::string& link, const std::string& node)
    {
        fs::create_symlink("../../" + node, tree.dev / "serial/by-id" / link);
    }

    velior::test::TempFolder folder;
    velior::DeviceTree tree;

private:
    static void Attribute(const fs::path& file, const std::string& value)
    {
        if (!value.empty()) std::ofstream(file) << value << "\n";
    }
};

velior::EnvironmentLookup Environment(std::string com, std::string device)
{
    return [com, device](const std::string& name) -> std::optional<std::string> {
        if (name == com) return device;
        return std::nullopt;
    };
}

TEST(PortDescriptionLinux, WhatStandsBehindEachPort)
{
    FakeSystem system;
    // A CH340: the usb-serial port below the interface below the USB device, no serial number.
    const fs::path ch340 = system.UsbDevice("1-2", "1a86", "7523", "USB Serial", "");
    fs::create_directories(ch340 / "1-2:1.0/ttyUSB0");
    system.Tty("ttyUSB0", ch340 / "1-2:1.0/ttyUSB0", "ch341-uart");
    // An FTDI adapter whose driver has been unbound: the tty is there, no driver behind it.
    const fs::path ftdi = system.UsbDevice("1-1.4", "0403", "6001", "FT232R USB UART", "A50285BI");
    fs::create_directories(ftdi / "1-1.4:1.0/ttyUSB1");
    system.Tty("ttyUSB1", ftdi / "1-1.4:1.0/ttyUSB1", "");
    // A CDC-ACM device: the tty hangs right below the interface.
    const fs::path acm = system.UsbDevice("3-1", "2341", "0043", "", "85736323838351F0E1C1");
    fs::create_directories(acm / "3-1:1.0");
    system.Tty("ttyACM0", acm / "3-1:1.0", "cdc_acm");
    // It gives no product name: udev's name of it stands in.
    system.ById("usb-Arduino__www.arduino.cc__0043_85736323838351F0E1C1-if00", "ttyACM0");
    // The board's own UART.
    const fs::path uart = system.Devices() / "pnp0/00:01";
    fs::create_directories(uart);
    system.Tty("ttyS0", uart, "serial");
    std::ofstream(system.tree.sysClassTty / "ttyS0/type") << "4\n";
    // A Bluetooth serial line: the rfcomm tty has no device of its own.
    fs::create_directories(system.tree.sysClassTty / "rfcomm0");
    system.Node("rfcomm0");

    const std::string dev = system.tree.dev.string();
    PortDescription ch340Port{
        "COM1", dev + "/ttyUSB0", PortKind::USB, "1a86", "7523", "USB Serial", "", "1-2", "ch341-uart", "", false};
    PortDescription ftdiPort{
        "COM2", dev + "/ttyUSB1", PortKind::USB, "0403", "6001", "FT232R USB UART", "A50285BI", "1-1.4", "", "", false};
    PortDescription acmPort{"COM3",
                            dev + "/ttyACM0",
                            PortKind::USB,
                            "2341",
                            "0043",
                            "Arduino www.arduino.cc 0043",
                            "85736323838351F0E1C1",
                            "3-1",
                            "cdc_acm",
                            "",
                            false};
    PortDescription uartPort{"COM4", dev + "/ttyS0", PortKind::BUILT_IN, "", "", "", "", "", "serial", "", false};
    PortDescription bluetoothPort{"COM5", dev + "/rfcomm0", PortKind::BLUETOOTH, "", "", "", "", "", "", "", false};
    const std::vector<PortDescription> expected = {ch340Port, ftdiPort, acmPort, uartPort, bluetoothPort};
    EXPECT_EQ(velior::DescribedPorts(system.tree, Environment("", "")), expected);

    EXPECT_EQ(velior::PortEntryText(ch340Port), "COM1 — USB Serial (1a86:7523)");
    EXPECT_EQ(velior::PortEntryText(uartPort), "COM4 — встроенный порт");
    EXPECT_EQ(velior::PortEntryText(bluetoothPort), "COM5 — Bluetooth");
}

TEST(PortDescriptionLinux, APseudoTerminalIsVirtual)
{
    FakeSystem system;
    velior::test::PtyPeer peer;
    const std::vector<PortDescription> ports =
        velior::DescribedPorts(system.tree, Environment("VELIOR_COM7", peer.DevicePath()));
    ASSERT_EQ(ports.size(), 1u);
    PortDescription virtualPort;
    virtualPort.name = "COM7";
    virtualPort.device = peer.DevicePath();
    virtualPort.named = true;  // by VELIOR_COM7
    EXPECT_EQ(ports[0], virtualPort);
    EXPECT_EQ(velior::PortEntryText(ports[0]), "COM7 — виртуальный порт");
}

}  // namespace
