// velior.exe: the Win32 window, with the system's own picture decoders (WIC). `velior.exe PICTURE`
// opens the window with that picture, as Explorer's "Open with" starts it; the command line is read
// as the Qt window's is (window/main_window_command_line.h). A window program has no console, so
// --help, --version and a refused command line are answered in a message box.

#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/text_win32.h"
#include "res/version.h"
#include "win32/registry_store.h"
#include "win32/velior_app.h"
#include "window/main_window_command_line.h"

namespace {

constexpr int kExitUsage = 2;

// The command line's arguments after the program's own name, as UTF-8.
std::vector<std::string> Arguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i) utf8.push_back(velior::Utf8FromWide(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

void Tell(const std::string& text, UINT icon)
{
    velior::win32::Prompts::Standard().ShowMessage(nullptr, velior::WideFromUtf8(text), icon | MB_OK);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const velior::WindowCommandLine line = velior::ParseWindowCommandLine(Arguments());
    switch (line.action) {
        case velior::WindowCommandLine::PRINT_VERSION:
            Tell(velior::kVersionLine, MB_ICONINFORMATION);
            return 0;
        case velior::WindowCommandLine::PRINT_HELP:
            Tell(velior::WindowHelpText(), MB_ICONINFORMATION);
            return 0;
        case velior::WindowCommandLine::USAGE_ERROR:
            Tell("velior: " + line.error + "\n" + velior::kWindowHelpHint, MB_ICONWARNING);
            return kExitUsage;
        case velior::WindowCommandLine::RUN_WINDOW:
            break;
    }
    velior::win32::RegistryStore settings;
    velior::win32::WindowServices services;
    services.settings = &settings;
    velior::win32::CVeliorApp app(services, line.picture);
    return app.InitInstance();
}
