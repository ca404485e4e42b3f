// Adapters in trouble said in words with what to do, for the problem codes met with cheap adapters.

#include "platform/port_trouble.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lang/translate.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using velior::PortTrouble;

// TroubleText builds one message from the ids, the names and the problem code. The test pins how
// the message opens, and looks for the advice as a fragment, so the rest of the advice can be
// reworded without touching the table.
TEST(PortTrouble, EachProblemSaysWhatToDo)
{
    struct Case {
        const char* name;
        PortTrouble trouble;
        const char* start;
        const char* remedy;
    };
    // Values run vendor id, product id, device name, driver, driver version, problem code. An
    // empty name is replaced by the word for adapter and the chip family found from the ids, as
    // 10c4:ea60 gives Silicon Labs CP210x. An empty driver or version drops out of the text. Code
    // 0 stands for an adapter on Linux without a bound driver, and no code is printed for it. Code
    // 31 has no wording of its own and gets the general one with its number.
    const std::vector<Case> cases = {
        {"a PL2303HXA refused by the new driver",
         {"067b", "2303", "Prolific USB-to-Serial Comm Port", "Ser2pl", "3.8.39.0", 10},
         "Prolific USB-to-Serial Comm Port (067b:2303), драйвер Ser2pl 3.8.39.0: устройство не запускается (код 10).",
         "PL2303HXA/XA"},
        {"a CH340 with a driver version that breaks it",
         {"1a86", "7523", "USB-SERIAL CH340", "CH341SER_A64", "", 10},
         "USB-SERIAL CH340 (1a86:7523), драйвер CH341SER_A64: устройство не запускается (код 10).",
         "CH341SER"},
        {"no driver installed",
         {"10c4", "ea60", "", "", "", 28},
         "адаптер Silicon Labs CP210x (10c4:ea60): драйвер не установлен (код 28).",
         "Установите драйвер чипа Silicon Labs CP210x"},
        {"disabled",
         {"0403", "6001", "USB Serial Port", "FTSER2K", "", 22},
         "USB Serial Port (0403:6001), драйвер FTSER2K: устройство отключено (код 22).",
         "Включите его"},
        {"stopped after a fault",
         {"0403", "6001", "", "", "", 43},
         "адаптер FTDI (0403:6001): Windows остановила",
         "другое гнездо USB"},
        {"another code",
         {"1a86", "5523", "", "", "", 31},
         "адаптер WCH CH340/CH341 (1a86:5523): в диспетчере устройств у него неполадка (код 31).",
         "Переустановите драйвер"},
        {"Linux: no driver bound",
         {"067b", "2303", "USB-Serial Controller", "", "", 0},
         "USB-Serial Controller (067b:2303): драйвер не подключен, порта у адаптера нет.",
         "sudo modprobe pl2303"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = velior::TroubleText(c.trouble);
        // For code 43 the expected start stops in mid-sentence, so only the opening words are
        // fixed there.
        EXPECT_THAT(text, StartsWith(c.start));
        EXPECT_THAT(text, HasSubstr(c.remedy));
    }
    // The vendor id is passed in lower case, the form the descriptions carry.
    EXPECT_TRUE(velior::IsSerialChipVendor("1a86"));
    EXPECT_FALSE(velior::IsSerialChipVendor("046d"));  // a mouse's maker
}

// The troubles are told in the language chosen, the place of each value kept.
TEST(PortTrouble, IsToldInTheLanguageChosen)
{
    // No device name, so the chip family must be put in, and the English order differs from the
    // Russian: "Silicon Labs CP210x adapter" against "адаптер Silicon Labs CP210x".
    const PortTrouble noDriver{"10c4", "ea60", "", "", "", 28};
    const PortTrouble unbound{"067b", "2303", "USB-Serial Controller", "", "", 0};
    velior::SetLanguage(velior::Language::ENGLISH);
    // Whole messages are compared here, so any rewording of these translations has to be made in
    // this test too.
    EXPECT_EQ(velior::TroubleText(noDriver),
              "Silicon Labs CP210x adapter (10c4:ea60): no driver is installed (code 28). Install the driver of the "
              "Silicon Labs CP210x chip and plug the adapter in again.");
    EXPECT_EQ(velior::TroubleText(unbound),
              "USB-Serial Controller (067b:2303): no driver is bound, the adapter has no port. Check that the kernel "
              "module pl2303 is there and loaded (sudo modprobe pl2303), and plug the adapter in again.");
    velior::SetLanguage(velior::Language::UKRAINIAN);
    EXPECT_EQ(velior::TroubleText({"0403", "6001", "USB Serial Port", "FTSER2K", "", 22}),
              "USB Serial Port (0403:6001), драйвер FTSER2K: пристрій вимкнено (код 22). Увімкніть його в диспетчері "
              "пристроїв.");
    // The language outlives the test, and the table of Russian messages above relies on it being
    // Russian if the tests run in another order or are repeated.
    velior::SetLanguage(velior::Language::RUSSIAN);
}

}  // namespace
