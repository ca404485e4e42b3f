#include "win32/velior_app.h"

#include <commctrl.h>

#include "platform/text_win32.h"
#include "res/version.h"
#include "win32/save_ecr_logo_dlg.h"
#include "win32/velior_dlg.h"
#include "window/main_window_command_line.h"
#include "window/window_language.h"

namespace velior::win32 {
namespace {

constexpr int kExitUsage = 2;

}  // namespace

int CVeliorApp::InitInstance()
{
    // Every text from here on, the command line's answers too, in the windows' language.
    StartInRememberedLanguage(*services.settings);
    const WindowCommandLine line = ParseWindowCommandLine(arguments);
    const auto tell = [this](const std::string& text, UINT icon) {
        services.prompts->ShowMessage(nullptr, WideFromUtf8(text), icon | MB_OK);
    };
    switch (line.action) {
        case WindowCommandLine::PRINT_VERSION:
            tell(kVersionLine, MB_ICONINFORMATION);
            return 0;
        case WindowCommandLine::PRINT_HELP:
            tell(WindowHelpText(), MB_ICONINFORMATION);
            return 0;
        case WindowCommandLine::USAGE_ERROR:
            tell("velior: " + line.error + "\n" + Tr(kWindowHelpHint), MB_ICONWARNING);
            return kExitUsage;
        case WindowCommandLine::RUN_WINDOW:
            break;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Registered before any writer thread can post one.
    ProgressMessage();
    CVeliorDlg window(services);
    if (!line.picture.empty()) window.OpenOnStart(line.picture);
    // A window that could not be made is a failed start, not a normal end.
    return window.DoModal(nullptr) == -1 ? 1 : 0;
}

}  // namespace velior::win32
