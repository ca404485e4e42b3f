#include "app/system_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "app/save_ecr_logo_dlg.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};  // written by the handler, read on the user-interface thread

void OnSystemSignal(int signal)
{
    // Only what is safe in a signal handler: one byte into a non-blocking pipe.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

}  // namespace

CSystemEnd::CSystemEnd(QObject* parent) : QObject(parent)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals keep their default
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CSystemEnd::OnSignal);
    struct sigaction action {};
    action.sa_handler = OnSystemSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

CSystemEnd::~CSystemEnd()
{
    if (notifier == nullptr) return;
    for (const int signal : kSignals) ::signal(signal, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void CSystemEnd::OnSignal()
{
    char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1) {
        if (endedBy == 0) endedBy = number;
    }
    if (endedBy == 0) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CSaveECRLogoDlg*>(window)) dialog->EndForSystem();
    // Every event loop ends, the modal ones too; one started later returns at once.
    QCoreApplication::exit(128 + endedBy);
}
