#include "win32/velior_app.h"

#include <commctrl.h>

#include "win32/save_ecr_logo_dlg.h"
#include "win32/velior_dlg.h"

namespace velior::win32 {

int CVeliorApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Registered before any writer thread can post one.
    ProgressMessage();
    CVeliorDlg window(services);
    if (!picture.empty()) window.OpenOnStart(picture);
    // A window that could not be made is a failed start, not a normal end.
    return window.DoModal(nullptr) == -1 ? 1 : 0;
}

}  // namespace velior::win32
