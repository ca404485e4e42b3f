#pragma once
// CAboutDlg: the About box (template 100): the program's icon, name and version, and a notice line.
// Opened from the main window's system menu; OK, Escape and the close box close it.

#include "win32/dialog.h"

namespace velior::win32 {

class CAboutDlg final : public CDialog {
public:
    CAboutDlg();

protected:
    BOOL OnInitDialog() override;
};

}  // namespace velior::win32
