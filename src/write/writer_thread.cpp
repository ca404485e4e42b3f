#include "write/writer_thread.h"

namespace velior {

WakeUpFlag& WakeUpFlag::Process()
{
    static WakeUpFlag flag;
    return flag;
}

CWriterThread::CWriterThread(Job job, CCashRegister& link, WriterProgress& progress, Clock& clock,
                             WakeUpFlag& wakeUpFlag)
    : commands(std::move(job.commands)),
      total(commands.size()),
      ecr(job.ecr),
      wakeUp(job.wakeUp),
      link(link),
      progress(progress),
      clock(clock),
      wakeUpFlag(wakeUpFlag)
{
}

CWriterThread::~CWriterThread()
{
    RequestStop();
    Join();
}

void CWriterThread::Start()
{
    thread = std::thread([this] { Run(); });
}

void CWriterThread::RequestStop()
{
    stopRequested.store(true);
}

void CWriterThread::Join()
{
    if (thread.joinable()) thread.join();
}

void CWriterThread::Run()
{
    while (!stopRequested.load()) {
        if (!OnIdle() || !progress.OnPassEnded()) break;
    }
    // A stopped write releases the port too (a finished one already has), so the next write to the
    // same port can open it.
    ReleaseLink();
}

bool CWriterThread::OnIdle()
{
    if (next == commands.size()) {
        EndOfWrite();
        return false;
    }

    Bytes reply;
    bool woken = true;
    if (wakeUp == WakeUp::EVERY_COMMAND || !wakeUpFlag.IsSet()) {
        const int result = link.WakeUp(ecr, reply);
        if (wakeUp == WakeUp::ONCE_PER_RUN) wakeUpFlag.Set();  // set even when the wake-up went unanswered
        if (result == LINK_WRITE_FAILED) return LineLost();
        clock.SleepFor(kWakeUpPause);
        woken = IsAnswer(reply);
    }
    clock.SleepFor(kCommandPause);

    if (woken) {
        std::uint8_t status = 0;
        const int result = link.SendCommand(commands[next], reply, status);
        if (result == LINK_WRITE_FAILED) return LineLost();
        if (IsAnswer(reply)) {
            ++answered;
            progress.OnStep();
        } else if (result == LINK_NAK) {
            ++refused;
        }
    }
    ++next;  // taken whether answered or not: an unanswered command is not retried
    return true;
}

bool CWriterThread::LineLost()
{
    // A request that cannot even be written means the device has gone or hung up: every further
    // request, and the end sequence, would fail the same way, so the write ends here and says so.
    ReleaseLink();
    progress.OnCompleted({answered, total, false, refused, true});
    return false;
}

void CWriterThread::EndOfWrite()
{
    const bool endSequenceSent = link.SendEndSequence() == LINK_END_SENT;
    ReleaseLink();
    progress.OnCompleted({answered, total, endSequenceSent, refused});
}

void CWriterThread::ReleaseLink()
{
    link.timer.reset();
    link.port.Close();
}

}  // namespace velior
