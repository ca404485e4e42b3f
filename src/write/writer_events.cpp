#include "write/writer_events.h"

#include <QCoreApplication>

namespace velior {

QEvent::Type WriterProgressEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WriterProgressEvent::WriterProgressEvent() : QEvent(WriterProgressEventType()), completion(false) {}

WriterProgressEvent::WriterProgressEvent(std::size_t answered, std::size_t total)
    : QEvent(WriterProgressEventType()), completion(true), answered(answered), total(total)
{
}

void PostedWriterProgress::OnStep()
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent());
}

void PostedWriterProgress::OnCompleted(std::size_t answered, std::size_t total)
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent(answered, total));
}

}  // namespace velior
