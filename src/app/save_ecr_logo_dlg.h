#pragma once
// CSaveECRLogoDlg: the write dialog. The user picks the port (COM1 to COM99, the device each stands
// for shown beside the list), the line speed and the register's number, and presses "Записать";
// the dialog hands the write to a write session, whose news moves the progress bar and whose
// outcome is shown in a message box with what to check (DialogMessage). A write that failed or
// ended incomplete leaves the dialog open with "Записать" enabled again, for another try; after a
// success "Записать" writes the same logo again, to the register then chosen, once the Z-report
// question is answered again (NextWriteAfter).
//
// One write at a time. Every way of closing (the close button, Escape, the close box) while a
// write runs asks first whether to stop it; "No" lets it go on. Enter on a list does nothing. Stopping waits for the
// pass under way (at most two 500 ms exchanges and 300 ms of pauses), says how far the write got,
// and then the dialog goes. The session releases the port however the write ends, so the same port
// can be used again at once.
//
// "Найти ЭККА" runs the core's register search from the three lists' choices, with the progress bar
// showing it and "Записать" disabled meanwhile; closing stops it within one probe. Found: the lists
// are set to what was found and a message says it; otherwise a message says what was tried.
//
// The lists open on the line last written to successfully or last found (LoadLine), which is
// remembered once its outcome has been shown.

#include <QDialog>

#include "app/user_prompts.h"
#include "settings/settings_store.h"
#include "write/register_search.h"
#include "write/write_session.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velior {

// What the windows stand on; tests replace the parts they control. Each must outlive the windows.
struct WindowServices {
    UserPrompts* prompts = &UserPrompts::Standard();
    WriteSession::Services write;
    RegisterSearch::Services search;
    SettingsStore* settings = &NothingRemembered();  // what the windows remember between runs
};

}  // namespace velior

class CSaveECRLogoDlg : public QDialog {
    Q_OBJECT

public:
    CSaveECRLogoDlg(velior::WriteOffer offer, QWidget* parent = nullptr, velior::WindowServices services = {});
    ~CSaveECRLogoDlg() override;

    // Both end the dialog through the cancel path.
    void accept() override;
    void reject() override;
    // The system ends the program (CSystemEnd): a write or search under way is stopped as the
    // user's stop does, recorded as such, and the dialog closes without asking or telling anything.
    void EndForSystem();

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnWrite();
    void OnFind();
    void OnSearchProgress();
    void ShowFound(const velior::FoundRegister& found);
    void OnProgress();
    void OnCancel();
    void OnPortChanged();
    void ShowLine(const velior::LineSettings& line);
    void ShowOutcome(const velior::SessionOutcome& ended);

    velior::WindowServices services;
    velior::WriteOffer offer;
    // Posts its wake-ups to this dialog until its write has ended.
    velior::WriteSession session;
    bool writing = false;  // started, its outcome not yet shown
    bool asksZReport = false;  // the next write asks the Z-report question first
    velior::LineSettings lineWritten;  // of the write under way, remembered when it succeeds
    velior::RegisterSearch search;  // posts its wake-ups as the session does
    bool searching = false;

    QComboBox* portList;
    QLabel* portDevice;
    QComboBox* speedList;
    QComboBox* ecrNumberList;
    QPushButton* writeButton;
    QPushButton* findButton;
    QProgressBar* progressBar;
};
