/*
 * Registers one event type on first use and queues heap-allocated events, which Qt deletes after
 * delivery.
 */
#include "app/writer_events.h"

#include <QCoreApplication>

namespace velior {

QEvent::Type WriterProgressEventType()
{
    // Initialised once even when threads race here.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWriterProgress(QObject& receiver, WakeUpToken token)
{
    QCoreApplication::postEvent(&receiver, new WriterProgressEvent(token));
}

}  // namespace velior
