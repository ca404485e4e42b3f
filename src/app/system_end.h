#pragma once
// CSystemEnd: the system ending the window (SIGTERM at shutdown or logout, SIGHUP when the terminal
// it was started from closes) taken as a request instead of ending the process on the spot. Each
// write dialog then stops its write as the user's stop does (the pass under way, no end sequence,
// the journal and history.csv saying "stopped, N of M"), without asking or showing anything, and
// the program leaves every event loop with 128 + the signal's number. The signal handler only
// writes the signal's number into a pipe; the rest runs on the user-interface thread, woken by the
// pipe. One per process, made before any window.

#include <QObject>

class QSocketNotifier;

class CSystemEnd : public QObject {
    Q_OBJECT

public:
    explicit CSystemEnd(QObject* parent = nullptr);
    ~CSystemEnd() override;  // the signals' default actions again
    CSystemEnd(const CSystemEnd&) = delete;
    CSystemEnd& operator=(const CSystemEnd&) = delete;

    // The signal that ended the program, 0 while none has.
    int EndedBy() const { return endedBy; }

private:
    void OnSignal();

    QSocketNotifier* notifier = nullptr;
    int endedBy = 0;
};
