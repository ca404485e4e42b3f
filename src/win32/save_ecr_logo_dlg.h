#pragma once
// CSaveECRLogoDlg: the write dialog (template 132). The user picks the port (COM1 to COM99), the
// line speed and the register's number, and presses "Записать"; the dialog hands the command list
// to a write session, whose steps move the progress bar and whose outcome is shown in a message box;
// after a time-out the dialog closes. A port that cannot be opened is named with the reason, and the
// button stays enabled so that another port can be chosen.
//
// The session reports on its own threads; its reports reach the dialog as the registered progress
// message, posted (never sent): wParam 0 a step (lParam the commands answered), wParam -1 the end.
// At most one write per dialog. Every way of closing stops a running write and waits for the pass
// under way (at most two 500 ms exchanges and 300 ms of pauses); the session releases the port
// however the write ends.

#include <mutex>
#include <optional>

#include "picture/command_list.h"
#include "win32/dialog.h"
#include "win32/window_services.h"
#include "write/write_session.h"

namespace velior::win32 {

// The progress message, registered under "_msg_0000_" on the first call.
UINT ProgressMessage();
inline constexpr WPARAM kProgressStep = 0;
inline constexpr WPARAM kProgressEnd = static_cast<WPARAM>(-1);

class CSaveECRLogoDlg final : public CDialog {
public:
    CSaveECRLogoDlg(CommandList commands, int wakeUpMode, const WindowServices& services);
    ~CSaveECRLogoDlg() override;

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    void OnOK() override { OnCancel(); }  // Enter on a list: the dialog has no OK button of its own
    void OnCancel() override;

private:
    // Posts the session's reports to the dialog's window; the end's outcome waits here for it.
    class PostedEvents final : public WriteSessionEvents {
    public:
        void OnStep(std::size_t answered, std::size_t total) override;
        void OnEnded(const SessionOutcome& outcome) override;
        std::optional<SessionOutcome> TakeOutcome();

        HWND target = nullptr;  // set before any write starts

    private:
        std::mutex mutex;
        std::optional<SessionOutcome> outcome;
    };

    void OnWrite();
    void OnProgress(WPARAM wParam, LPARAM lParam);

    WindowServices services;
    CommandList commands;
    int wakeUpMode;
    bool writeStarted = false;
    PostedEvents events;
    WriteSession session;  // after events, which it reports to
};

}  // namespace velior::win32
