#pragma once
// The picture options shared by script, preview and write: the logo's size, threshold (a number or
// auto), --fit, --dither [METHOD], --center, --invert and --rotate, and for the commands that build a list, the model
// and the placement. Defaults follow the window at start.

#include "cli/options.h"
#include "picture/picture_logo.h"

namespace velior::cli {

struct LogoChoice {
    LogoSettings settings;
    EcrModel model = kDefaultModel;
    LogoPlacement placement = kDefaultPlacement;
};

// --width --height --threshold --fit --dither --center --invert --rotate
void AddSizeOptions(Options& options);
void AddCommandListOptions(Options& options);       // --model --placement
LogoChoice ReadLogoChoice(const Options& options);  // throws UsageError

// Decodes the picture and draws its logo area; a picture that cannot be used is an InputError. The
// level --threshold auto chose is printed on stderr, and is the logo's threshold.
PictureLogo LoadLogo(const std::string& path, const LogoSettings& settings);

}  // namespace velior::cli
