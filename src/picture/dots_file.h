#pragma once
// Writing dots (a logo area, or the logo a register received) as a pure black-and-white picture
// file, one dot a pixel: PNG for a ".png" name, a one-bit BMP for ".bmp", PBM for ".pbm" (any
// case). The file appears whole or not at all: it is written beside its place and renamed over the
// name when complete, so a link at the name is replaced, never followed (see
// platform/file_replace.h). Paths are UTF-8.

#include <functional>
#include <string>

#include "picture/logo_area.h"

namespace velior {

// True when the name ends in ".png", ".bmp" or ".pbm".
bool HasDotsFileExtension(const std::string& path);

// error: set to a Russian message, naming the file, when false is returned.
bool SaveDots(const std::string& path, int width, int height, const std::function<bool(int x, int y)>& isBlack,
              std::string* error);

// The whole 192 x 200 logo area.
bool SaveDots(const std::string& path, const LogoArea& area, std::string* error);

}  // namespace velior
