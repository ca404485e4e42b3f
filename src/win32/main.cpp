// velior.exe: the Win32 window, with the system's own picture decoders (WIC). `velior.exe PICTURE`
// opens the window with that picture, as Explorer's "Open with" starts it (CVeliorApp).

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/text_win32.h"
#include "settings/platform_settings.h"
#include "win32/velior_app.h"

namespace {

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    velior::PlatformSettings settings(velior::UserLayer::REMEMBERED);
    velior::win32::WindowServices services;
    services.settings = &settings.Layered();
    velior::win32::CVeliorApp app(services, Arguments());
    return app.InitInstance();
}
