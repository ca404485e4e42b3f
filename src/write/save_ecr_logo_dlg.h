#pragma once
// CSaveECRLogoDlg: the write dialog. The user picks the port (COM1 to COM99, the device each stands
// for shown beside the list), the line speed and the register's number, and presses "Записать";
// the dialog opens the port through its own link and hands the command list to a writer, whose
// steps move the progress bar. Without a step for kWriteTimeout the write counts as timed out.
//
// At most one write per dialog. Every way of closing (the close button, Escape, the close box,
// Enter on a list, the time-out) stops a running writer and waits for the pass under way (at most
// two 500 ms exchanges and 300 ms of pauses) before the dialog goes. The writer releases the port
// however the write ends, so the same port can be used again at once.

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/cash_register.h"
#include "platform/clock.h"
#include "write/user_prompts.h"
#include "write/writer_events.h"
#include "write/writer_thread.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velior {

// Without a step for this long the register counts as silent and the write as timed out.
inline constexpr std::chrono::milliseconds kWriteTimeout{3000};

// What the windows stand on; tests replace the parts they control. Each must outlive the windows.
struct WindowServices {
    UserPrompts* prompts = &UserPrompts::Standard();
    Clock* clock = &Clock::Steady();  // the writer's
    WakeUpFlag* wakeUpFlag = &WakeUpFlag::Process();
    std::chrono::milliseconds writeTimeout = kWriteTimeout;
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
    void OnTimer();
    void OnCancel();
    void OnPortChanged();

    velior::WindowServices services;
    std::vector<std::string> commands;
    int wakeUpMode;

    // The writer uses the link and reports through progress until it has ended; it is declared
    // after them so that it is gone first.
    CCashRegister link;
    velior::PostedWriterProgress progress{*this};
    std::unique_ptr<velior::CWriterThread> writer;

    QComboBox* portList;
    QLabel* portDevice;
    QComboBox* speedList;
    QComboBox* ecrNumberList;
    QPushButton* writeButton;
    QProgressBar* progressBar;
    QTimer timeoutTimer;
};
