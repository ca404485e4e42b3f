#pragma once
// FontConfigurationPreload: reads the system's font configuration (fontconfig's XML files and
// font caches, about 2 ms) on a thread of its own while Qt connects to the display. The window's
// first text would otherwise wait for that reading on the way to the first paint.

#include <thread>

namespace velior {

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration is read; before the first text is measured, so that the
    // reading is not done twice.
    void WaitForFontConfiguration();

private:
    std::thread reader;
};

}  // namespace velior
