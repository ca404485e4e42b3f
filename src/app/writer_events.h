#pragma once
// A write session's reports as Qt events. The session reports on its own threads; this adapter
// turns each report into an event posted to a window (never sent), so the window handles it on the
// user-interface thread and the session never waits for it. The event type is registered once per
// process.

#include <QEvent>
#include <cstddef>

#include "write/write_session.h"

class QObject;

namespace velior {

// The registered type of WriterProgressEvent.
QEvent::Type WriterProgressEventType();

// A step (one more command answered) or the end of the write.
class WriterProgressEvent final : public QEvent {
public:
    WriterProgressEvent(std::size_t answered, std::size_t total);  // a step
    explicit WriterProgressEvent(SessionOutcome outcome);          // the end

    bool IsEnd() const { return end; }
    std::size_t Answered() const { return outcome.answered; }
    std::size_t Total() const { return outcome.total; }
    const SessionOutcome& Outcome() const { return outcome; }  // the end only

private:
    bool end;
    SessionOutcome outcome;
};

// Posts a session's reports to receiver, which must outlive the session's threads.
class PostedWriteEvents final : public WriteSessionEvents {
public:
    explicit PostedWriteEvents(QObject& receiver) : receiver(receiver) {}

    void OnStep(std::size_t answered, std::size_t total) override;
    void OnEnded(const SessionOutcome& outcome) override;

private:
    QObject& receiver;
};

}  // namespace velior
