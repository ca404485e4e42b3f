/*
 * Drives one write through three threads: the front end's thread starts, stops and polls it, the
 * writer's thread sends commands and reports back through OnStep, OnPassEnded and OnCompleted, and
 * the supervisor's thread waits for an end, joins the writer and records the outcome. The reports
 * and the outcome meet in fields guarded by one mutex, and the condition variable wakes whoever
 * waits on them. A write that cannot begin takes a shorter path: Start returns its outcome
 * directly and TakeNews never delivers it. On both paths the journal is created before the port is
 * opened and finished before the outcome is handed out.
 */
#include "write/write_session.h"

#include <system_error>

#include "lang/translate.h"
#include "link/open_failure_text.h"
#include "platform/port_names.h"
#include "write/sha256.h"

namespace velior {

std::string WhatToCheck(const SessionOutcome& ended, SettingNames names)
{
    // The overload for a bare outcome gives nothing for NOT_OPENED, so the hint kept from the open
    // failure is used; it is empty when a thread, not the port, failed to start.
    if (ended.outcome == WriteOutcome::NOT_OPENED) return ended.openHint;
    return WhatToCheck(ended.outcome, ended.answered, names);
}

std::string DialogMessage(const SessionOutcome& ended)
{
    std::string message = ended.text;
    for (const std::string& line : {WhatToCheck(ended, SettingNames::DIALOG),
                                    JournalLine(ended.journal, ended.outcome == WriteOutcome::SUCCEEDED)})
        if (!line.empty()) message += "\n" + line;
    return message;
}

int OpenPortByName(CSerialPortEx& port, const std::string& name, std::uint32_t speed)
{
    return port.Open(name, speed);
}

WriteSession::WriteSession(Services services, std::function<void()> onChanged)
    : services(std::move(services)), onChanged(std::move(onChanged))
{
}

WriteSession::WriteSession() : WriteSession(Services{}) {}

WriteSession::~WriteSession()
{
    Stop();
}

std::optional<SessionOutcome> WriteSession::Start(WriteRequest request, const std::function<bool()>& stopAsked)
{
    Stop();  // a write that has ended leaves its threads to be joined
    const std::size_t count = request.write.commands.size();
    {
        std::lock_guard lock(mutex);
        answered = 0;
        total = count;
        // The time-out counts from here, so the time spent opening the port is part of the wait
        // for the first answer.
        lastAnswer = services.clock->Now();
        timedOut = false;
        completed.reset();
        // Stop has just set this; left true, it would end the new supervisor's wait at once and
        // stop the write.
        stopRequested = false;
        outcome.reset();
        outcomeTaken = false;
    }

    const LineSettings& line = request.line;
    journal.reset();  // the last write's, once all of it is written
    // Filled while the request is still whole: the command list is hashed here and moved into the
    // writer further down.
    journalStart = {line,
                    ResolvePortName(line.port).value_or(kNoDeviceText),
                    request.write.model,
                    request.write.placement,
                    request.write.wakeUp,
                    count,
                    Sha256Hex(CommandListText(request.write.commands)),
                    request.write.picture};
    journal = std::make_unique<CJournal>(request.journal, "журнал записи логотипа", WriteStartText(journalStart),
                                         *services.clock);
    link.observer = journal.get();

    if (stopAsked && stopAsked()) return NotBegun(WriteOutcome::STOPPED, InterruptedText(0, count));

    link.timer = std::make_unique<Deadline>(*services.clock);
    const int opened = services.openPort(link.port, line.port, line.speed);
    if (opened != PORT_OPENED) {
        const std::error_code error = link.port.LastError();
        link.timer.reset();
        return NotBegun(WriteOutcome::NOT_OPENED, DescribeOpenFailure(line.port, opened, error),
                        OpenFailureHint(opened, error));
    }
    journal->Note("Порт " + line.port + " открыт, " + std::to_string(line.speed) + " бит/с");

    // The cast is made here because WriterProgress is a private base: members of this class may
    // convert to it, the code inside make_unique may not.
    writer = std::make_unique<CWriterThread>(
        CWriterThread::Job{std::move(request.write.commands), line.ecr, request.write.wakeUp}, link,
        static_cast<WriterProgress&>(*this), *services.clock, *services.wakeUpFlag);
    try {
        writer->Start();
    } catch (const std::system_error&) {
        // Nothing was sent. The port is released so that another try can open it again.
        writer.reset();
        link.timer.reset();
        link.port.Close();
        return NotBegun(WriteOutcome::NOT_OPENED, Tr("Не удалось начать запись: системе не хватает ресурсов."));
    }
    try {
        supervisor = std::thread([this] { Supervise(); });
    } catch (const std::system_error&) {
        writer->RequestStop();
        writer->Join();  // the pass under way at most; the writer releases the port
        writer.reset();
        return NotBegun(WriteOutcome::NOT_OPENED, Tr("Не удалось начать запись: системе не хватает ресурсов."));
    }
    return std::nullopt;
}

void WriteSession::Stop()
{
    {
        // Set under the mutex so that the supervisor cannot miss the notification between testing
        // its condition and going to sleep.
        std::lock_guard lock(mutex);
        stopRequested = true;
    }
    changed.notify_all();
    // Stop must not be called from onChanged: that runs on the writer's or the supervisor's
    // thread, and this join would end up waiting for the calling thread itself.
    if (supervisor.joinable()) supervisor.join();
}

SessionNews WriteSession::TakeNews()
{
    std::lock_guard lock(mutex);
    SessionNews news{answered, total, std::nullopt};
    if (outcome && !outcomeTaken) {
        news.outcome = outcome;
        outcomeTaken = true;
    }
    return news;
}

void WriteSession::WaitForNews(std::size_t answeredSeen, std::chrono::milliseconds atMost)
{
    std::unique_lock lock(mutex);
    changed.wait_for(lock, atMost, [&] { return answered != answeredSeen || (outcome && !outcomeTaken); });
}

void WriteSession::OnStep()
{
    {
        std::lock_guard lock(mutex);
        // A late answer still counts, but lastAnswer stays put, so the write remains overdue. With
        // a 3000 ms time-out and the last answer at 1000, one at 3999 is in time and one at 4000
        // is not.
        ++answered;
        // An answer after the time-out has passed comes too late to keep the write going.
        if (AnswerOverdue()) {
            timedOut = true;
        } else {
            lastAnswer = services.clock->Now();
        }
    }
    Changed();
}

bool WriteSession::OnPassEnded()
{
    {
        std::lock_guard lock(mutex);
        if (!timedOut && !AnswerOverdue()) return true;
        timedOut = true;
    }
    // Wakes the supervisor only; the front end is told once the outcome has been recorded.
    changed.notify_all();
    return false;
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
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return completed || stopRequested || timedOut; });
    }

    // A writer that completed its list or timed out ends by itself; a stopped one runs its pass to the end first.
    writer->RequestStop();
    // After the join no report can change the counts or the completion, so EndOutcome reads final
    // values.
    writer->Join();
    writer.reset();

    SessionOutcome ended;
    {
        std::lock_guard lock(mutex);
        ended = EndOutcome();
    }
    // Finished before the outcome is stored, so that the news a front end takes already says where
    // the journal went.
    ended.journal = FinishJournal(ended);
    {
        std::lock_guard lock(mutex);
        outcome = std::move(ended);
    }
    Changed();
}

SessionOutcome WriteSession::NotBegun(WriteOutcome ending, std::string text, std::string hint)
{
    SessionOutcome ended{ending, 0, journalStart.commands, std::move(text), {}, std::move(hint)};
    ended.journal = FinishJournal(ended);
    return ended;
}

JournalState WriteSession::FinishJournal(const SessionOutcome& ended)
{
    link.observer = nullptr;  // the writer has ended: no exchange is under way
    return journal->Finish(OutcomeKey(ended.outcome), ended.text,
                           HistoryFields(journalStart, OutcomeKey(ended.outcome), ended.answered, ended.total));
}

bool WriteSession::AnswerOverdue() const
{
    return services.clock->Now() - lastAnswer >= services.answerTimeout;
}

// The order decides when several ends coincide: a stop or time-out arriving while the end sequence
// is being sent still yields the writer's completed result, and a time-out counts over a stop.
SessionOutcome WriteSession::EndOutcome() const
{
    // What the writer finished counts over the time-out that came during its last pass.
    if (completed) return {OutcomeOf(*completed), completed->answered, total, OutcomeText(*completed), {}, {}};
    if (timedOut) return {WriteOutcome::TIMED_OUT, answered, total, TimedOutText(answered, total), {}, {}};
    return {WriteOutcome::STOPPED, answered, total, InterruptedText(answered, total), {}, {}};
}

void WriteSession::Changed()
{
    changed.notify_all();
    // Called with the mutex free because the callback may call TakeNews, which locks it.
    if (onChanged) onChanged();
}

}  // namespace velior
