/*
 * Ties a C++ object to a dialog window and routes the window's messages to its virtual methods.
 * The object's address travels through the creation call to WM_INITDIALOG, is kept in the window's
 * DWLP_USER slot, and is cleared again at WM_NCDESTROY. The object must therefore outlive its
 * window or destroy it. The helpers below place windows, fill in captions and read controls.
 */
#include "win32/dialog.h"

#include "platform/text_win32.h"
#include "res/resource_ids.h"
#include "settings/remembered_choices.h"
#include "window/dialog_captions.h"

namespace velior::win32 {
namespace {

// With nullptr for a template not listed here, the dialog keeps the captions of its resource.
const DialogTemplate* DescriptionOf(int templateId)
{
    for (const DialogTemplate* description : {&kAboutBox, &kMainWindow, &kWriteDialog}) {
        if (description->id == templateId) return description;
    }
    return nullptr;
}

}  // namespace

CDialog::~CDialog()
{
    // WM_NCDESTROY clears window, so a modeless dialog already closed is not destroyed twice. The
    // derived part is gone by now, so messages sent during this call reach only the base methods.
    if (window != nullptr && !modal) DestroyWindow(window);
}

INT_PTR CDialog::DoModal(HWND owner)
{
    // Set before the call, because OnInitDialog runs inside it and may already call End.
    modal = true;
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, Procedure,
                           reinterpret_cast<LPARAM>(this));
}

HWND CDialog::Create(HWND owner)
{
    modal = false;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
}

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&)
{
    return false;
}

void CDialog::End(int result)
{
    // EndDialog only marks the modal loop to finish, while DestroyWindow takes the window down
    // before it returns, leaving window null.
    if (modal)
        EndDialog(window, result);
    else
        DestroyWindow(window);
}

INT_PTR CALLBACK CDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->window = window;
        CentreWindow(window, GetWindow(window, GW_OWNER));
        // Captions come before OnInitDialog, so whatever text the derived dialog sets there stays.
        if (const DialogTemplate* description = DescriptionOf(dialog->templateId)) ShowCaptions(window, *description);
        return dialog->OnInitDialog();
    }
    auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) return FALSE;  // messages before WM_INITDIALOG

    INT_PTR result = FALSE;
    // The derived dialog comes first and can replace the handling below. If it claims
    // WM_NCDESTROY, the pointers are not cleared.
    if (dialog->OnMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                dialog->OnOK();
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                dialog->OnCancel();
                return TRUE;
            }
            return FALSE;
        case WM_NCDESTROY:
            dialog->window = nullptr;
            SetWindowLongPtrW(window, DWLP_USER, 0);
            return FALSE;
        default:
            return FALSE;
    }
}

void CentreWindow(HWND window, HWND on)
{
    RECT own;
    if (!GetWindowRect(window, &own)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(on != nullptr ? on : window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    RECT around = work;
    // A minimised owner has no useful rectangle, so the work area is used instead.
    if (on != nullptr && !IsIconic(on)) GetWindowRect(on, &around);
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    // An owner at 100 and 800 wide puts a dialog 300 wide at 100 + 500 / 2 = 350.
    const LONG x = around.left + (around.right - around.left - width) / 2;
    const LONG y = around.top + (around.bottom - around.top - height) / 2;
    // Whole on the screen, its title bar first.
    const ScreenPoint placed = KeptWholeInside({x, y}, {width, height}, {work.left, work.top, work.right, work.bottom});
    SetWindowPos(window, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON ApplicationIcon()
{
    static const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    return icon;
}

void SetWindowIcons(HWND window, HICON icon)
{
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void ShowCaptions(HWND dialog, const DialogTemplate& description)
{
    SetWindowTextW(dialog, WideFromUtf8(ShownCaption(description.caption)).c_str());
    // The controls stand in the order of the template, which the description follows.
    HWND child = GetWindow(dialog, GW_CHILD);
    // Stops at the first control whose id differs, so that no caption lands on the wrong control.
    for (const DialogControl& control : description.controls) {
        if (child == nullptr || GetDlgCtrlID(child) != control.id) return;
        if (*control.caption != '\0' && control.kind != ControlKind::ICON)
            SetWindowTextW(child, WideFromUtf8(ShownCaption(control.caption)).c_str());
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

std::wstring WindowText(HWND window)
{
    // One extra place for the terminator that GetWindowTextW writes; the resize to the count
    // copied drops it. An empty title or a failed call gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsChecked(HWND dialog, int id)
{
    // The third, indeterminate state of a check box counts as not checked.
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

}  // namespace velior::win32
