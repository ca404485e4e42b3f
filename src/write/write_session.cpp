#include "write/write_session.h"

#include <system_error>

#include "link/open_failure_text.h"
#include "res/strings.h"

namespace velior {
namespace {

SessionOutcome NotBegun(std::size_t total, std::string text)
{
    return {WriteOutcome::NOT_OPENED, 0, total, std::move(text)};
}

}  // namespace

WriteSession::WriteSession(WriteSessionEvents& events, Services services) : events(events), services(services) {}

WriteSession::~WriteSession()
{
    Stop();
}

std::optional<SessionOutcome> WriteSession::Start(WriteRequest request)
{
    Stop();  // a write that has ended leaves its threads to be joined
    const std::size_t count = request.commands.size();
    {
        std::lock_guard lock(mutex);
        answered = 0;
        total = count;
        completed.reset();
        stopRequested = false;
    }

    link.timer = std::make_unique<Deadline>(*services.clock);
    const int opened = link.port.Open(request.port, request.speed);
    if (opened != PORT_OPENED) {
        const std::error_code error = link.port.LastError();
        link.timer.reset();
        return NotBegun(count, DescribeOpenFailure(request.port, opened, error));
    }

    const char first = request.ecrNumber.at(0);
    const char second = request.ecrNumber.at(1);
    writer = std::make_unique<CWriterThread>(
        CWriterThread::Job{std::move(request.commands), first, second, request.wakeUpMode}, link,
        static_cast<WriterProgress&>(*this), *services.clock, *services.wakeUpFlag);
    try {
        writer->Start();
    } catch (const std::system_error&) {
        // Nothing was sent. The port is released so that another try can open it again.
        writer.reset();
        link.timer.reset();
        link.port.Close();
        return NotBegun(count, "Не удалось начать запись: системе не хватает ресурсов.");
    }
    try {
        supervisor = std::thread([this] { Supervise(); });
    } catch (const std::system_error&) {
        writer->RequestStop();
        writer->Join();  // the pass under way at most; the writer releases the port
        writer.reset();
        return NotBegun(count, "Не удалось начать запись: системе не хватает ресурсов.");
    }
    return std::nullopt;
}

void WriteSession::Stop()
{
    {
        std::lock_guard lock(mutex);
        stopRequested = true;
    }
    changed.notify_all();
    if (supervisor.joinable()) supervisor.join();
}

void WriteSession::OnStep()
{
    std::size_t answeredNow = 0;
    std::size_t totalNow = 0;
    {
        std::lock_guard lock(mutex);
        answeredNow = ++answered;
        totalNow = total;
    }
    changed.notify_all();
    events.OnStep(answeredNow, totalNow);
}

void WriteSession::OnCompleted(const WriteResult& result)
{
    {
        std::lock_guard lock(mutex);
        completed = result;
    }
    changed.notify_all();
}

void WriteSession::Supervise()
{
    std::unique_lock lock(mutex);
    std::size_t seen = 0;
    bool timedOut = false;
    while (!completed && !stopRequested) {
        const auto due = std::chrono::steady_clock::now() + services.answerTimeout;
        if (!changed.wait_until(lock, due, [&] { return answered != seen || completed || stopRequested; })) {
            timedOut = true;
            break;
        }
        seen = answered;
    }
    lock.unlock();

    // A writer that completed its list ends by itself; any other runs its pass to the end first.
    writer->RequestStop();
    writer->Join();
    writer.reset();

    lock.lock();
    const SessionOutcome outcome = Outcome(timedOut);
    lock.unlock();
    events.OnEnded(outcome);
}

SessionOutcome WriteSession::Outcome(bool timedOut) const
{
    // What the writer finished counts over the time-out that fired during its last pass.
    if (completed) return {OutcomeOf(*completed), completed->answered, total, OutcomeText(*completed)};
    if (timedOut) return {WriteOutcome::TIMED_OUT, answered, total, strings::kWriteTimedOut};
    return {WriteOutcome::STOPPED, answered, total, InterruptedText(answered, total)};
}

}  // namespace velior
