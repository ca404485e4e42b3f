#pragma once
// The picture options shared by script, preview and write: the logo's size, threshold (a number or
// auto), --fit, --dither [METHOD], --center, --invert and --rotate, and for the commands that build a list, the model
// and the placement. Defaults follow the window at start.

#include <optional>

#include "cli/options.h"
#include "picture/picture_logo.h"
#include "text/text_logo.h"

namespace velior::cli {

// The text of --text and its options; no lines for none.
struct TextChoice {
    FontRequest font;
    TextLogoSettings settings;  // its width is the logo's (--width)
    TextPosition position = TextPosition::ABOVE;
};

struct LogoChoice {
    LogoSettings settings;
    TextChoice text;
    EcrModel model = kDefaultModel;
    LogoPlacement placement = kDefaultPlacement;
};

// --width --height --threshold --fit --dither --center --invert --rotate
void AddSizeOptions(Options& options);
void AddCommandListOptions(Options& options);       // --model --placement
// --text --font --font-size --bold --italic --align --line-spacing --frame --fit-text --text-position
void AddTextOptions(Options& options);
// The picture (PICTURE, optional with --text) and the text as SetPositional takes them.
void SetPictureArgument(Options& options);
LogoChoice ReadLogoChoice(const Options& options);  // throws UsageError

// Draws the text, if any, then decodes the picture, if any, and lays both into the logo area. A
// text that cannot be drawn (missing letter, too wide, font not found) or a picture that cannot be
// used is an InputError, before anything is written. The level --threshold auto chose, and a
// missing bold or italic face, are said on stderr.
PictureLogo LoadLogo(const Options& options, const LogoChoice& choice);

}  // namespace velior::cli
