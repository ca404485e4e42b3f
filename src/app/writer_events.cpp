/*
 * Wakes the receiver through its own event queue with a bare event: no data travels, only the
 * type.
 */
#include "app/writer_events.h"

#include <QCoreApplication>

namespace velior {

QEvent::Type WriterProgressEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWriterProgress(QObject& receiver)
{
    // postEvent takes ownership and deletes the event after delivery, so it must come from new.
    QCoreApplication::postEvent(&receiver, new QEvent(WriterProgressEventType()));
}

}  // namespace velior
