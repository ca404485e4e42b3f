#pragma once
// CDialog: a dialog built from a template of the program's resources, run modally (DoModal) as the
// program does, or created modeless (Create) so that a test can drive it message by message. The
// derived dialogs handle their messages in OnMessage; the close button, Escape and the close box
// reach OnCancel, Enter without a default button OnOK, and both end the dialog by default. Every
// dialog opens centred on its owner, or on its screen when it has none (CentreWindow).

#include <windows.h>

#include <string>

#include "res/dialog_templates.h"

namespace velior::win32 {

class CDialog {
public:
    explicit CDialog(int templateId) : templateId(templateId) {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog();  // destroys a modeless window still open

    // Runs the dialog's own modal loop until it ends; the result it ended with, or -1 when the
    // template could not be made into a window.
    INT_PTR DoModal(HWND owner);
    // Shows the dialog modeless; nullptr when the template could not be made into a window.
    HWND Create(HWND owner);
    HWND Window() const { return window; }
    HWND Item(int id) const { return GetDlgItem(window, id); }

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    // A message of the derived dialog: true when handled, with the dialog procedure's result.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    virtual void OnOK() { End(IDOK); }
    virtual void OnCancel() { End(IDCANCEL); }
    // Ends the modal loop, or destroys the modeless window.
    void End(int result);

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId;
    HWND window = nullptr;
    bool modal = false;
};

// Moves the window to the middle of `on` (its owner), or of the work area of its screen when `on`
// is nullptr, keeping it within that work area.
void CentreWindow(HWND window, HWND on);

// Sets the dialog's title and each control's caption, as description has them, in the current
// language; a control without a caption keeps what the program put there.
void ShowCaptions(HWND dialog, const DialogTemplate& description);

std::wstring WindowText(HWND window);
// A check box or radio button of the dialog is checked.
bool IsChecked(HWND dialog, int id);

// The program's icon (resource 130), loaded once; shared, never destroyed.
HICON ApplicationIcon();
// Makes the icon the window's big and small icon.
void SetWindowIcons(HWND window, HICON icon);

}  // namespace velior::win32
