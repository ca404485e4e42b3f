#pragma once
// CSaveECRLogoDlg: the write dialog. The user picks the port (COM1 to COM99, the device each stands
// for shown beside the list), the line speed and the register's number, and presses "Записать";
// the dialog hands the command list to a write session, whose steps move the progress bar and whose
// outcome is shown in a message box; after a time-out the dialog closes.
//
// At most one write per dialog. Every way of closing (the close button, Escape, the close box,
// Enter on a list, the time-out) stops a running write and waits for the pass under way (at most
// two 500 ms exchanges and 300 ms of pauses) before the dialog goes. The session releases the port
// however the write ends, so the same port can be used again at once.

#include <QDialog>
#include <chrono>
#include <string>
#include <vector>

#include "app/user_prompts.h"
#include "app/writer_events.h"
#include "platform/clock.h"
#include "write/write_session.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velior {

// What the windows stand on; tests replace the parts they control. Each must outlive the windows.
struct WindowServices {
    UserPrompts* prompts = &UserPrompts::Standard();
    Clock* clock = &Clock::Steady();  // the writer's
    WakeUpFlag* wakeUpFlag = &WakeUpFlag::Process();
    std::chrono::milliseconds writeTimeout = kAnswerTimeout;
};

}  // namespace velior

class CSaveECRLogoDlg : public QDialog {
    Q_OBJECT

public:
    // commands: the write's command texts, front first; wakeUpMode as the writer takes it.
    CSaveECRLogoDlg(std::vector<std::string> commands, int wakeUpMode, QWidget* parent = nullptr,
                    velior::WindowServices services = {});
    ~CSaveECRLogoDlg() override;

    // Both end the dialog through the cancel path.
    void accept() override;
    void reject() override;

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnWrite();
    void OnProgress(const velior::WriterProgressEvent& event);
    void OnCancel();
    void OnPortChanged();

    velior::WindowServices services;
    std::vector<std::string> commands;
    int wakeUpMode;

    // The session reports through events until its write has ended; it is declared after them so
    // that it is gone first.
    velior::PostedWriteEvents events{*this};
    velior::WriteSession session;
    bool writeStarted = false;

    QComboBox* portList;
    QLabel* portDevice;
    QComboBox* speedList;
    QComboBox* ecrNumberList;
    QPushButton* writeButton;
    QProgressBar* progressBar;
};
