// velior.exe: the Win32 window, with the system's own picture decoders (WIC).

#include <windows.h>

#include "picture/picture_file.h"
#include "win32/velior_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    velior::win32::WindowServices services;
    services.decode = velior::DecodePicture;
    velior::win32::CVeliorApp app(services);
    return app.InitInstance();
}
