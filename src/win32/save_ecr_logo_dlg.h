#pragma once
// CSaveECRLogoDlg: the write dialog (template 132). The user picks the port (COM1 to COM99), the
// line speed and the register's number, and presses "Записать"; the dialog hands the write to a
// write session, whose news moves the progress bar and whose outcome is shown in a message box with
// what to check (DialogMessage). A port that cannot be opened is named with the reason; after it,
// a time-out or an incomplete write the button is enabled again for another try; after a success
// it writes the same logo again, to the register then chosen, once the Z-report question is
// answered again (NextWriteAfter). Enter on a list does nothing.
//
// The session wakes the dialog from its own threads with the registered progress message, posted
// (never sent); the dialog then reads the session's news. One write at a time. Every way of closing
// while a write runs asks first whether to stop it ("No" lets it go on); stopping waits for the pass
// under way (at most two 500 ms exchanges and 300 ms of pauses) and says how far the write got; the
// session releases the port however the write ends. Minimising the dialog minimises the program.
//
// "Найти ЭККА" runs the core's register search from the three lists' choices, with the progress bar
// showing it (its tip: the worst case, then the probe under way) and "Записать" disabled meanwhile;
// its news comes by the same posted message. Closing stops it within one probe, the port freed.
// Found: the lists are set to what was found and a message says it; otherwise a message says what
// was tried and what to check.
//
// The lists open on the line last written to successfully or found (LoadLine), which is remembered
// once its outcome has been shown.
//
// The end of the session (log-off, shut-down: WM_ENDSESSION) stops a write or search under way as
// the user's stop does, recorded in the journal and history.csv, without asking or showing
// anything, before the system ends the process. WM_QUERYENDSESSION keeps its default: the session
// may end.

#include "win32/dialog.h"
#include "win32/window_services.h"
#include "write/register_search.h"
#include "write/write_session.h"

namespace velior::win32 {

// The progress message, registered under "_msg_0000_" on the first call.
UINT ProgressMessage();

class CSaveECRLogoDlg final : public CDialog {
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
    void OnProgress();
    void ShowOutcome(const SessionOutcome& ended);
    void OnFind();
    void OnSearchProgress();
    void SetProgressTip(const std::string& text);
    void ShowLine(const LineSettings& line);

    WindowServices services;
    WriteOffer offer;
    bool writing = false;  // started, its outcome not yet shown
    bool asksZReport = false;  // the next write asks the Z-report question first
    LineSettings lineWritten;  // of the write under way, remembered when it succeeds
    HWND progressTarget = nullptr;  // the dialog's window, set before any write starts
    WriteSession session;           // after progressTarget, which it posts to
    RegisterSearch search;          // posts as the session does
    bool searching = false;         // started, its outcome not yet shown
    HWND progressTip = nullptr;     // the progress bar's tooltip, owned by the dialog
};

}  // namespace velior::win32
