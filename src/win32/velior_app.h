#pragma once
// CVeliorApp: the start of velior.exe. It reads the command line (window/main_window_command_line.h:
// one picture, --help, --version); a window program has no console, so the help, the version and a
// refused command line are answered in a message box. Otherwise it sets up the common controls
// (trackbar, progress bar) and the progress message, runs the main window modally with the command
// line's picture open, and ends when it closes: the program has no message loop of its own besides
// the modal loops of its dialogs. What the windows remember goes to the store its services name
// (the registry, from wWinMain).

#include <string>
#include <vector>

#include "win32/window_services.h"

namespace velior::win32 {

class CVeliorApp {
public:
    // arguments: the command line's, after the program's name, UTF-8.
    CVeliorApp(WindowServices services, std::vector<std::string> arguments)
        : services(std::move(services)), arguments(std::move(arguments))
    {
    }
    // Answers the command line or runs the main window until it closes; the process's exit code:
    // 0, 2 for a command line it cannot take, or 1 when the window could not be made.
    int InitInstance();

private:
    WindowServices services;
    std::vector<std::string> arguments;
};

}  // namespace velior::win32
