#pragma once
// Typing into a text logo of 6 lines, one letter a press, each press timed from the text's change
// to the new logo area: the key press of a text editor. The same loop on Linux and under Wine.

#include <functional>
#include <string>
#include <vector>

#include "text/font_file.h"

namespace velior::bench {

struct Presses {
    double median = 0;  // ms
    double worst = 0;   // ms
};

// fontFile: UTF-8 path. size in dots, or fit to width. freshRasteriser: each press with a new
// rasteriser (no glyph drawn before), as the first press after the font changed.
Presses TypeSixLines(const std::string& fontFile, int size, bool fit, bool freshRasteriser);

// The same typing through the windows' models: each press a line's new text given to the text
// editor's model, timed until the main window's preview holds the new logo area (the model then
// draws the text and lays it into the preview). The store remembers nothing, so the figure is the
// models' own.
Presses TypeSixLinesInEditor(const std::string& fontFile, int size, bool fit);

// Opening the text editor on a machine whose fonts `list` lists (called once, as the installed
// fonts are): ms from a new main window's model to the editor's first Shown(), its font list
// with it; faces and families listed are reported through the pointers.
double OpenEditor(const std::function<std::vector<InstalledFont>()>& list, std::size_t* faces, std::size_t* families);

}  // namespace velior::bench
