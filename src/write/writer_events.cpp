/*
 * Carries the writer's reports over to the receiver's thread by posting each one as an event of a
 * single registered type.
 */
#include "write/writer_events.h"

#include <QCoreApplication>

namespace velior {

QEvent::Type WriterProgressEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WriterProgressEvent::WriterProgressEvent() : QEvent(WriterProgressEventType()), completion(false) {}

WriterProgressEvent::WriterProgressEvent(const WriteResult& result)
    : QEvent(WriterProgressEventType()), completion(true), result(result)
{
}

void PostedWriterProgress::OnStep()
{
    // The event must be on the heap: the Qt event queue takes ownership and deletes it.
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent());
}

void PostedWriterProgress::OnCompleted(const WriteResult& result)
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent(result));
}

}  // namespace velior
