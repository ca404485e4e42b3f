#pragma once
// The writer's reports as Qt events. The writer calls its progress on its own thread; this adapter
// turns each report into an event posted to a window (never sent), so the window handles it on the
// user-interface thread and the writer never waits for it. The event type is registered once per
// process.

#include <QEvent>
#include <cstddef>

#include "write/writer_thread.h"

class QObject;

namespace velior {

// The registered type of WriterProgressEvent.
QEvent::Type WriterProgressEventType();

// A step (one command answered) or the completion of the write.
class WriterProgressEvent final : public QEvent {
public:
    WriterProgressEvent();                                    // a step
    explicit WriterProgressEvent(const WriteResult& result);  // the completion

    bool IsCompletion() const { return completion; }
    const WriteResult& Result() const { return result; }  // completion only

private:
    bool completion;
    WriteResult result;
};

// Posts a writer's reports to receiver, which must outlive the writer's thread.
class PostedWriterProgress final : public WriterProgress {
public:
    explicit PostedWriterProgress(QObject& receiver) : receiver(receiver) {}

    void OnStep() override;
    void OnCompleted(const WriteResult& result) override;

private:
    QObject& receiver;
};

}  // namespace velior
