#pragma once
// CVeliorApp: the start of velior.exe. It sets up the common controls (trackbar, progress bar) and
// the progress message, runs the main window modally with the command line's picture open, and ends
// when it closes: the program has no message loop of its own besides the modal loops of its
// dialogs. What the windows remember goes to the store its services name (the registry, from
// wWinMain).

#include <string>

#include "win32/window_services.h"

namespace velior::win32 {

class CVeliorApp {
public:
    // picture: the one named on the command line (UTF-8), empty for none.
    CVeliorApp(WindowServices services, std::string picture)
        : services(std::move(services)), picture(std::move(picture))
    {
    }
    // Runs the main window until it closes; the process's exit code: 0, or 1 when the window could
    // not be made.
    int InitInstance();

private:
    WindowServices services;
    std::string picture;
};

}  // namespace velior::win32
