#pragma once
// The picture options shared by script, preview and write: the logo's size, threshold, --fit and
// --dither, and for the commands that build a list, the model and the placement. Defaults follow
// the window at start.

#include "cli/options.h"
#include "picture/picture_logo.h"

namespace velior::cli {

struct LogoChoice {
    LogoSettings settings;
    EcrModel model = EcrModel::QS480A;
    LogoPlacement placement = LogoPlacement::BETWEEN_RECEIPTS;
};

void AddSizeOptions(Options& options);              // --width --height --threshold --fit --dither
void AddCommandListOptions(Options& options);       // --model --placement
LogoChoice ReadLogoChoice(const Options& options);  // throws UsageError

// Decodes the picture and draws its logo area; a picture that cannot be used is a UsageError.
LogoArea LoadLogo(const std::string& path, const LogoSettings& settings);

}  // namespace velior::cli
