#pragma once
// From a picture file to the logo the register receives, for velior-cli's script, preview and
// write: decode, then the same LogoPreview state the windows keep (window/main_window_model.h:
// display size, threshold, black-and-white logo area), so that velior-cli and the windows send and
// show the same dots.

#include <string>

#include "picture/command_list.h"
#include "picture/logo_preview.h"
#include "picture/picture_file.h"

namespace velior {

struct LogoSettings {
    int width = kLogoAreaWidth;    // display width, 0 to 192 dots
    int height = kLogoAreaHeight;  // display height, 0 to 200 dots; with fit, from the proportion
    int threshold = kDefaultThreshold;
    bool autoThreshold = false;  // the threshold by Otsu's method instead of the one above
    bool fit = false;            // the height follows the width by the turned picture's proportion
    Halftone halftone = Halftone::NONE;
    bool centred = false;   // the logo in the middle of the area's width
    bool negative = false;  // ink and paper of the picture swapped inside the logo; transparency stays paper
    int quarterTurns = 0;   // clockwise, after the picture's own orientation
};


struct PictureLogo {
    DecodeResult result = PICTURE_MISSING;
    LogoArea area;                      // all white unless PICTURE_DECODED
    PictureExtent extent;               // what the message names: what was too large, the format
    int threshold = kDefaultThreshold;  // the one used: with autoThreshold, the computed level
};

// path: UTF-8. The text, if any, goes above or below the picture.
PictureLogo MakePictureLogo(const std::string& path, const LogoSettings& settings, const LogoText& text = {});

}  // namespace velior
