/*
 * Supplies the About box: a fixed template, with icons set during initialisation.
 */
#include "win32/about_dlg.h"

#include "res/resource_ids.h"

namespace velior::win32 {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog()
{
    SetWindowIcons(Window(), ApplicationIcon());
    return TRUE;
}

}  // namespace velior::win32
