#pragma once
// Typing into a text logo of 6 lines, one letter a press, each press timed from the text's change
// to the new logo area: the key press of a text editor. The same loop on Linux and under Wine.

#include <string>

namespace velior::bench {

struct Presses {
    double median = 0;  // ms
    double worst = 0;   // ms
};

// fontFile: UTF-8 path. size in dots, or fit to width. freshRasteriser: each press with a new
// rasteriser (no glyph drawn before), as the first press after the font changed.
Presses TypeSixLines(const std::string& fontFile, int size, bool fit, bool freshRasteriser);

}  // namespace velior::bench
