#pragma once
// What the window program's command line asks for, the same in both windows: `velior [PICTURE]`
// opens the window with that picture loaded (so that file managers can open a picture with it);
// --version and --help (-h) answer and end; an unknown option or a second picture is refused.
// Arguments after "--" are pictures, and so is "-" alone.

#include <string>
#include <vector>

#include "lang/translate.h"

namespace velior {

struct WindowCommandLine {
    enum Action { RUN_WINDOW, PRINT_VERSION, PRINT_HELP, USAGE_ERROR };
    Action action = RUN_WINDOW;
    std::string picture;  // RUN_WINDOW: the picture to open, as given; empty for none
    std::string error;    // USAGE_ERROR: what is wrong, UTF-8

    bool operator==(const WindowCommandLine&) const = default;
};

// arguments: without the program's name (in Qt, past Qt's own options). --version and --help win
// wherever they stand before "--".
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments);

// The answer to --help, UTF-8, ending in a new line.
std::string WindowHelpText();
// The line under a usage error, naming where help is.
inline constexpr char kWindowHelpHint[] = N_("Справка: velior --help");

}  // namespace velior
