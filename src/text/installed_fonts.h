#pragma once
// The fonts installed on the machine: one face a row (family, style, file, weight, width, italic),
// sorted by family and style. Found through fontconfig on Linux, and through the system's font
// folder and the registry's font list (HKLM and HKCU ...\Windows NT\CurrentVersion\Fonts) on
// Windows: one file per platform (installed_fonts_fontconfig.cpp, installed_fonts_win32.cpp).

#include <vector>

#include "text/font_file.h"

namespace velior {

// Looked up on the first call only, then kept for the life of the program (a font list takes
// tens of milliseconds with hundreds of fonts, and a text editor asks on every key press).
// Safe to call from several threads.
const std::vector<InstalledFont>& InstalledFonts();

// The platform's lookup, each time it is called.
std::vector<InstalledFont> ListInstalledFonts();

}  // namespace velior
