#pragma once
// The Qt window's wake-up for a write session's news: an event of a type registered once per
// process, posted (never sent) to the write dialog from the session's threads, so that the dialog
// reads the news on the user-interface thread and the session never waits for it.

#include <QEvent>

class QObject;

namespace velior {

QEvent::Type WriterProgressEventType();

// Posts the wake-up to receiver; safe from any thread.
void PostWriterProgress(QObject& receiver);

}  // namespace velior
