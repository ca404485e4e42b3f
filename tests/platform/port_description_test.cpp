// Port descriptions from what Windows answers (recorded from SetupAPI and the registry), and the
// words the lists show for each kind of port.

#include "platform/port_description.h"

#include <gtest/gtest.h>

#include "lang/translate.h"

namespace {

using velior::PortDescription;
using velior::PortKind;
using velior::WindowsPortRecord;

// Each recorded answer goes through DescribeWindowsPort, and the description that comes out is
// both compared whole with the expected one and handed to PortEntryText. The list wording is thus
// checked on what was really read, and a misread kind, name or id can fail both expectations of a
// case.
TEST(PortDescription, WindowsAnswersRead)
{
    // Both structs are filled by position and nearly all their values are strings, so a field
    // inserted or swapped in either one can still compile while the values land in the wrong
    // places.
    struct Case {
        const char* name;
        WindowsPortRecord record;
        PortDescription expected;
        // The exact list line, which depends on the kind: a USB port shows its name and ids, a
        // Bluetooth port its name and the kind in brackets, while built-in and virtual ports show
        // the kind's words even though a name was read.
        const char* entry;
    };
    // What the reading has to normalise: "USB-SERIAL CH340 (COM5)" loses the port suffix, VID_1A86
    // becomes "1a86", and com12 becomes COM12. The serial number comes from the instance id:
    // "0001" is taken as it is, "5&2F3C1B2&0&2" gives none, and A50285BIA on the FTDIBUS bus gives
    // A50285BI.
    const std::vector<Case> cases = {
        {"a CH340 without a serial number: the id's last part only names the place",
         {"COM5", "\\Device\\USBSER000", "USB-SERIAL CH340 (COM5)", "USB\\VID_1A86&PID_7523&REV_0264",
          "USB\\VID_1A86&PID_7523\\5&2F3C1B2&0&2", "USB", "Port_#0002.Hub_#0001", "CH341SER_A64", "3.8.2023.2"},
         {"COM5", "\\Device\\USBSER000", PortKind::USB, "1a86", "7523", "USB-SERIAL CH340", "", "Port_#0002.Hub_#0001",
          "CH341SER_A64", "3.8.2023.2", false},
         "COM5 — USB-SERIAL CH340 (1a86:7523)"},
        {"a CP2102 with its serial number, the port name in lower case",
         {"com12", "\\Device\\Silabser0", "Silicon Labs CP210x USB to UART Bridge (COM12)",
          "USB\\VID_10C4&PID_EA60&REV_0100", "USB\\VID_10C4&PID_EA60\\0001", "USB", "Port_#0001.Hub_#0003", "silabser",
          "10.1.10.0"},
         {"COM12", "\\Device\\Silabser0", PortKind::USB, "10c4", "ea60", "Silicon Labs CP210x USB to UART Bridge",
          "0001", "Port_#0001.Hub_#0003", "silabser", "10.1.10.0", false},
         "COM12 — Silicon Labs CP210x USB to UART Bridge (10c4:ea60)"},
        {"an FTDI adapter on the FTDI driver's own bus: the serial number before the channel letter",
         {"COM7", "\\Device\\VCP0", "USB Serial Port (COM7)", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
          "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "FTDIBUS", "", "FTSER2K", "2.12.36.4"},
         {"COM7", "\\Device\\VCP0", PortKind::USB, "0403", "6001", "USB Serial Port", "A50285BI", "", "FTSER2K",
          "2.12.36.4", false},
         "COM7 — USB Serial Port (0403:6001)"},
        {"the board's own port",
         {"COM1", "\\Device\\Serial0", "Communications Port (COM1)", "ACPI\\PNP0501", "ACPI\\PNP0501\\0", "ACPI", "",
          "Serial", "10.0.19041.1"},
         {"COM1", "\\Device\\Serial0", PortKind::BUILT_IN, "", "", "Communications Port", "", "", "Serial",
          "10.0.19041.1", false},
         "COM1 — встроенный порт"},
        {"a Bluetooth link",
         {"COM4", "\\Device\\BthModem0", "Standard Serial over Bluetooth link (COM4)",
          "BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_LOCALMFG&0002",
          "BTHENUM\\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\\7&1A2B3C&0&000000000000_00000000", "BTHENUM",
          "", "BTHMODEM", "10.0.19041.1"},
         {"COM4", "\\Device\\BthModem0", PortKind::BLUETOOTH, "", "", "Standard Serial over Bluetooth link", "", "",
          "BTHMODEM", "10.0.19041.1", false},
         "COM4 — Standard Serial over Bluetooth link (Bluetooth)"},
        {"a port emulator's port",
         {"COM10", "\\Device\\com0com10", "com0com - serial port emulator CNCA0 (COM10)", "com0com\\port",
          "COM0COM\\PORT\\CNCA0", "COM0COM", "", "com0com", "3.0.0.0"},
         {"COM10", "\\Device\\com0com10", PortKind::VIRTUAL, "", "", "com0com - serial port emulator CNCA0", "", "",
          "com0com", "3.0.0.0", false},
         "COM10 — виртуальный порт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortDescription port = velior::DescribeWindowsPort(c.record);
        EXPECT_EQ(port, c.expected);
        EXPECT_EQ(velior::PortEntryText(port), c.entry);
    }
}

TEST(PortDescription, DetailsSayWhatIsKnown)
{
    // Every part of the details is known here except the driver version, so the driver's name must
    // end the line with nothing after it.
    PortDescription port{"COM7",     "/dev/ttyUSB1", PortKind::USB, "0403", "6001", "FT232R USB UART",
                         "A50285BI", "1-1.4",        "ftdi_sio",    "",     false};
    EXPECT_EQ(velior::PortDetailsText(port),
              "COM7 — FT232R USB UART (0403:6001), /dev/ttyUSB1, серийный номер A50285BI, USB 1-1.4, драйвер ftdi_sio");
    // The version now follows the driver's name, while the emptied serial number and USB place
    // must vanish together with their labels and commas, leaving the device path directly before
    // the driver.
    port.driverVersion = "2.12.36.4";
    port.serialNumber.clear();
    port.usbLocation.clear();
    EXPECT_EQ(velior::PortDetailsText(port),
              "COM7 — FT232R USB UART (0403:6001), /dev/ttyUSB1, драйвер ftdi_sio 2.12.36.4");
}

// What a port is, in the language chosen.
TEST(PortDescription, IsSaidInTheLanguageChosen)
{
    // The USB place is left empty, so the English line goes straight from the serial number to the
    // driver.
    PortDescription port{
        "COM7", "/dev/ttyUSB1", PortKind::USB, "0403", "6001", "FT232R USB UART", "A50285BI", "", "ftdi_sio",
        "",     false};
    PortDescription board;
    board.name = "COM1";
    board.kind = PortKind::BUILT_IN;
    // The language is shared by the whole process and is looked up when a text is made: the same
    // board object gives an English and then a Ukrainian line with no change to it.
    velior::SetLanguage(velior::Language::ENGLISH);
    EXPECT_EQ(velior::PortDetailsText(port),
              "COM7 — FT232R USB UART (0403:6001), /dev/ttyUSB1, serial number A50285BI, driver ftdi_sio");
    EXPECT_EQ(velior::PortEntryText(board), "COM1 — built-in port");
    velior::SetLanguage(velior::Language::UKRAINIAN);
    EXPECT_EQ(velior::PortEntryText(board), "COM1 — вбудований порт");
    EXPECT_EQ(velior::KindText(PortKind::VIRTUAL), "віртуальний");
    // The other tests here expect Russian words without choosing a language, so it has to be put
    // back. The checks above are EXPECT, not ASSERT, so a failed one still lets this line run.
    velior::SetLanguage(velior::Language::RUSSIAN);
}

// With neither a product name nor ids, the entry falls back to the words for the kind, and no
// empty brackets are left where the ids would stand.
TEST(PortDescription, AUsbAdapterWithoutNamesIsStillOne)
{
    PortDescription port;
    port.name = "COM3";
    port.kind = PortKind::USB;
    EXPECT_EQ(velior::PortEntryText(port), "COM3 — USB-адаптер");
    EXPECT_EQ(velior::KindText(port.kind), "USB-адаптер");
}

}  // namespace
