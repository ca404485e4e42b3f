#pragma once
// The command list of one logo write: entry 0 the header (table 5, row 1: placement and the number
// of dot rows, in the layout of the ECR model), then one row command per dot row of the display
// height, top row first, each carrying the row's 24 bytes of the logo area in decimal. Every field
// ends with ";". The texts are plain ASCII.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/logo_area.h"

namespace velior {

using CommandList = std::vector<std::string>;

enum class EcrModel { QS480A, QS480B };

// Where the register prints the logo; sent in the header as its number.
enum class LogoPlacement { NONE = 0, BETWEEN_RECEIPTS = 1, AFTER_HEADER = 2, AFTER_ADVERTISING = 3 };

inline constexpr int kRowTableA = 136;
inline constexpr int kRowTableB = 139;

// The model the windows' two buttons stand for: anything but QS-480A chosen counts as QS-480B.
EcrModel ChosenModel(bool qs480aChosen);

// "A" or "B" (either case); nullopt for anything else.
std::optional<EcrModel> ParseEcrModel(std::string_view text);

// Rows 1 to area.DisplayHeight() of the area, each with all kLogoRowBytes bytes.
CommandList BuildCommandList(const LogoArea& area, EcrModel model, LogoPlacement placement);

}  // namespace velior
