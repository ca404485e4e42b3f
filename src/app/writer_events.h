#pragma once
// The Qt window's wake-up for a write dialog model's news: an event of a type registered once per
// process, carrying the model's token, posted (never sent) to the write dialog from the session's
// and the search's threads, so that the dialog hands it to the model on the user-interface thread
// and neither thread ever waits for it.

#include <QEvent>

#include "window/write_dialog_model.h"

class QObject;

namespace velior {

QEvent::Type WriterProgressEventType();

class WriterProgressEvent final : public QEvent {
public:
    explicit WriterProgressEvent(WakeUpToken token) : QEvent(WriterProgressEventType()), token(token) {}

    const WakeUpToken token;
};

// Posts the wake-up to receiver; safe from any thread.
void PostWriterProgress(QObject& receiver, WakeUpToken token);

}  // namespace velior
