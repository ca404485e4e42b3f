// velior.exe: the Win32 window, with the system's own picture decoders (WIC).

#include <windows.h>

#include "win32/registry_store.h"
#include "win32/velior_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    velior::win32::RegistryStore settings;
    velior::win32::WindowServices services;
    services.settings = &settings;
    velior::win32::CVeliorApp app(services);
    return app.InitInstance();
}
