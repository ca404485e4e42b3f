// velior.exe: the Win32 window, with the system's own picture decoders (WIC). `velior.exe PICTURE`
// opens the window with that picture, as Explorer's "Open with" starts it.

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/text_win32.h"
#include "win32/registry_store.h"
#include "win32/velior_app.h"

namespace {

// The command line's first argument after the program's own name, as UTF-8; empty when none.
std::string PictureArgument()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    std::string picture = count > 1 ? velior::Utf8FromWide(arguments[1]) : std::string();
    LocalFree(arguments);
    return picture;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    velior::win32::RegistryStore settings;
    velior::win32::WindowServices services;
    services.settings = &settings;
    velior::win32::CVeliorApp app(services, PictureArgument());
    return app.InitInstance();
}
