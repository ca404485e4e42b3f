#pragma once
// CSaveECRLogoDlg: the write dialog of the Win32 window (template 132), a view of WriteDialogModel
// (window/), which holds its behaviour: the write, the search, the questions, what is remembered.
// The dialog passes on what the user does (the lists, read as a button is pressed; "Записать",
// "Найти ЭККА", every way of closing), draws the model's state (the bar's text is its tooltip) and shows its boxes. Enter on
// a list does nothing. Minimising the dialog minimises the program.
//
// The model's wake-ups come as the registered progress message, posted (never sent) from the
// session's and the search's threads, its wParam the model's token.
//
// The end of the session (log-off, shut-down: WM_ENDSESSION) stops a write or search under way as
// the user's stop does, recorded in the journal and history.csv, without asking or showing
// anything, before the system ends the process. WM_QUERYENDSESSION keeps its default: the session
// may end.

#include "win32/dialog.h"
#include "win32/window_services.h"
#include "window/write_dialog_model.h"

namespace velior::win32 {

// The progress message, registered under "_msg_0000_" on the first call.
UINT ProgressMessage();

class CSaveECRLogoDlg final : public CDialog, private WriteDialogView {
public:
    CSaveECRLogoDlg(WriteOffer offer, const WindowServices& services);
    ~CSaveECRLogoDlg() override;

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnOK() override {}  // Enter on a list: nothing (the dialog has no OK button of its own)
    void OnCancel() override;

private:
    void OnEndSession();
    void OnWrite();
    void OnFind();
    void PassChoices();  // the lists' entries to the model, before a button's press
    void SetProgressTip(const std::string& text);

    // WriteDialogView
    void Draw(const WriteDialogState& state) override;
    void Tell(Severity severity, const std::string& text) override;
    bool Ask(const std::string& question) override;
    void Close() override;

    WindowServices services;
    HWND progressTarget = nullptr;  // the dialog's window, set before any write starts
    HWND progressTip = nullptr;     // the progress bar's tooltip, owned by the dialog
    WriteDialogModel model;         // after progressTarget, which it posts to
};

}  // namespace velior::win32
