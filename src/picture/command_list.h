#pragma once
// The command list of one logo write: entry 0 the header (table 5, row 1: placement and the number
// of dot rows, in the layout of the ECR model), then one row command per dot row of the display
// height, top row first, each carrying the row's 24 bytes of the logo area in decimal. Every field
// ends with ";". The texts are plain ASCII.

#include <string>
#include <vector>

#include "picture/logo_area.h"
#include "register/ecr_model.h"

namespace velior {

using CommandList = std::vector<std::string>;

// Rows 1 to area.DisplayHeight() of the area, each with all kLogoRowBytes bytes.
CommandList BuildCommandList(const LogoArea& area, EcrModel model, LogoPlacement placement);

}  // namespace velior
