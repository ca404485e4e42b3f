#pragma once
// CVeliorApp: the start of velior.exe. It sets up the common controls (trackbar, progress bar) and
// the progress message, runs the main window modally, and ends when it closes: the program has no
// message loop of its own besides the modal loops of its dialogs. What the windows remember goes to
// the store its services name (the registry, from wWinMain).

#include "win32/window_services.h"

namespace velior::win32 {

class CVeliorApp {
public:
    explicit CVeliorApp(WindowServices services) : services(std::move(services)) {}
    // Runs the main window until it closes; the process's exit code: 0, or 1 when the window could
    // not be made.
    int InitInstance();

private:
    WindowServices services;
};

}  // namespace velior::win32
