#include "app/font_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace velior {

// FcInit loads the configuration that Qt's font database then finds as fontconfig's current one.
// A thread that cannot start only costs the time: Qt reads the configuration itself.
FontConfigurationPreload::FontConfigurationPreload()
{
    try {
        reader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    WaitForFontConfiguration();
}

void FontConfigurationPreload::WaitForFontConfiguration()
{
    if (reader.joinable()) reader.join();
}

}  // namespace velior
