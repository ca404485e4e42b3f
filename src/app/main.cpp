#include <cstdio>
#include <string>
#include <vector>

#include "settings/qt_settings_store.h"
#include "app/velior_app.h"
#include "res/version.h"
#include "window/main_window_command_line.h"
#include "window/window_language.h"

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that they need no display; Qt's own options are taken by
    // QApplication, and the rest is read again past them (CVeliorApp::InitInstance). They speak
    // the windows' language.
    {
        velior::QtSettingsStore settings;
        velior::StartInRememberedLanguage(settings);
    }
    const velior::WindowCommandLine line = velior::ParseWindowCommandLine({argv + 1, argv + argc});
    if (line.action == velior::WindowCommandLine::PRINT_VERSION) {
        std::printf("%s\n", velior::kVersionLine);
        return 0;
    }
    if (line.action == velior::WindowCommandLine::PRINT_HELP) {
        std::fputs(velior::WindowHelpText().c_str(), stdout);
        return 0;
    }
    CVeliorApp app(argc, argv);
    return app.InitInstance();
}
