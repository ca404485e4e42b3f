#pragma once
// Where a write goes: the port, the line speed and the register's number; and the write dialog's
// three lists that offer them, the same in every window, with the entry each starts on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "register/ecr_number.h"
#include "register/line_speeds.h"

namespace velior {

struct LineSettings {
    std::string port;  // COM1 to COM99 or a device path
    std::uint32_t speed = kDefaultLineSpeed;
    EcrNumber ecr;

    bool operator==(const LineSettings&) const = default;
};

// One list of the write dialog: its entries in order and the one chosen when the dialog opens.
struct ChoiceList {
    std::vector<std::string> texts;
    std::size_t initial = 0;
};

const ChoiceList& PortChoices();       // COM1 to COM99; COM1
const ChoiceList& SpeedChoices();      // kLineSpeeds; 4800
const ChoiceList& EcrNumberChoices();  // 00 to 99; 01

// The line that the chosen entries of the three lists stand for (positions in the lists above). A
// list with no entry chosen (a negative or too large position) counts as on its initial entry.
LineSettings ChosenLine(int port, int speed, int number);

// The other way round: where the three lists stand for line. A value that is not in its list (a
// device path, a speed the register does not take) gives that list's initial entry.
struct ChoicePositions {
    int port = 0;
    int speed = 0;
    int number = 0;

    bool operator==(const ChoicePositions&) const = default;
};
ChoicePositions PositionsOf(const LineSettings& line);

}  // namespace velior
