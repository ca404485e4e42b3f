#include "app/writer_events.h"

#include <QCoreApplication>

namespace velior {

QEvent::Type WriterProgressEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WriterProgressEvent::WriterProgressEvent(std::size_t answered, std::size_t total)
    : QEvent(WriterProgressEventType()), end(false)
{
    outcome.answered = answered;
    outcome.total = total;
}

WriterProgressEvent::WriterProgressEvent(SessionOutcome outcome)
    : QEvent(WriterProgressEventType()), end(true), outcome(std::move(outcome))
{
}

void PostedWriteEvents::OnStep(std::size_t answered, std::size_t total)
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent(answered, total));
}

void PostedWriteEvents::OnEnded(const SessionOutcome& outcome)
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent(outcome));
}

}  // namespace velior
