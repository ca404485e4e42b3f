#pragma once
// The logo as the simulated register assembles it from the commands it accepted: the header
// (table 5, row 1: placement and height, in the layout of QS-480A or QS-480B) and the dot rows
// (table 136 or 139). Rows are numbered from 1; byte n of a row covers the columns 8n to 8n + 7,
// its most significant bit the leftmost, and a 1 bit is a black dot. Plain values, no I/O.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "link/cash_register.h"
#include "register/ecr_model.h"

namespace velior::sim {

enum class HeaderLayout {
    None,    // no header received yet
    ModelA,  // "W5;1;P;H;;;;;;;"
    ModelB,  // "W5;1;;;;;;P;H;;"
};

inline constexpr int kPrintWidth = 192;     // dots in one printed row
inline constexpr int kMaxLogoHeight = 200;  // dot rows a logo can have

struct SimulatedLogo {
    HeaderLayout layout = HeaderLayout::None;
    int placement = 0;
    int height = 0;             // as the header says
    int rowTable = 0;           // table of the first row received; 0 before any
    bool mixedTables = false;   // rows came in both tables
    std::map<int, Bytes> rows;  // dot row (1-based) -> its bytes

    // At least the printed width; wider when a row carries more bytes.
    int Width() const;
    // The header's height, or the highest row received when that is more.
    int Height() const;
    // The dot at column x, row y (both from 0); a row never received is white.
    bool Dot(int x, int y) const;
};

// How an accepted command text touched the logo.
enum class CommandKind { Header, Row, Other };

// Applies one accepted command text. A header starts the logo afresh (a new write has begun);
// a row replaces that row. Anything else, malformed texts included, leaves the logo alone.
CommandKind ApplyCommand(const std::string& text, SimulatedLogo& logo);

// The logo in block characters, UTF-8: each character cell shows two columns and two rows of dots
// ("▀" the upper two black, "█" all four, a space none), so that the printed width of 192 dots
// takes 96 columns and 200 rows 100 lines. A row beyond the height, or a column beyond the width,
// counts as white.
std::string RenderTextArt(const SimulatedLogo& logo);

// What one write brought, from its first byte to its end sequence.
struct ReceivedWrite {
    SimulatedLogo logo;
    std::vector<std::string> commands;  // texts accepted, in order
    int wakeUps = 0;                    // wake-ups for this register
    int commandsAnswered = 0;           // frames answered with ACK and the reply
    int commandsRefused = 0;            // frames answered with NAK
    int commandsUnanswered = 0;         // frames left without an answer (faults)
};

// One line in Russian: model, placement, rows received of the height, the answers.
std::string DescribeWrite(const ReceivedWrite& write);

}  // namespace velior::sim
