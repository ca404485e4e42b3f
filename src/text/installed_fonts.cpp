/*
 * Keeps the first lookup's result, even an empty one, for later calls.
 */
#include "text/installed_fonts.h"

namespace velior {

const std::vector<InstalledFont>& InstalledFonts()
{
    static const std::vector<InstalledFont> fonts = ListInstalledFonts();
    return fonts;
}

}  // namespace velior
