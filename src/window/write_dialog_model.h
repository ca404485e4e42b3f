#pragma once
// WriteDialogModel: the write dialog (CSaveECRLogoDlg) without its widgets, the same for both
// windows. It owns the write session, the register search and the store of the line remembered;
// the window forwards what the user did and draws what the model says (WriteDialogState), and
// shows the model's messages and questions as modal boxes.
//
// The user picks the port, the speed and the number and presses "Записать": the model asks the
// Z-report question when the write before succeeded (NextWriteAfter), starts the write and follows
// its news; the outcome is told with its icon (ShownAs, DialogMessage), and the line of a success
// remembered once told. A write that failed or ended incomplete leaves "Записать" enabled for
// another try; a port that cannot be opened is told at once, nothing sent.
//
// "Найти ЭККА" runs the search from the lists' choice; its probes are the bar's range meanwhile,
// its worst case and then the probe under way the bar's text. Found: the lists are set to it and
// the line remembered before it is told; otherwise what was tried is told.
//
// Closing ("Закрыть", Escape, the close box) while a write runs asks first; "No" lets it go on.
// Stopping waits for the pass under way, tells how far the write got, then the dialog closes; a
// search is stopped within one probe and closes without a word. The system's end (EndForSystem)
// stops either as the user's stop does, recorded in the journal, and closes without a word.
//
// Wake-ups: the session and the search call `post` on their own threads with a token; the window
// posts itself an event or message carrying it and hands it back to OnWakeUp on its own thread. A
// token of a write or search that is no longer under way (its outcome told, or another started) is
// dropped, in both windows alike. The view's boxes run nested event loops: a wake-up may come while
// a question is open, and the model is ready for it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "settings/settings_store.h"
#include "write/line_settings.h"
#include "write/register_search.h"
#include "write/write_offer.h"
#include "write/write_session.h"

namespace velior {

// What the write dialog shows; the view copies it into its widgets.
struct WriteDialogState {
    ChoicePositions chosen;       // the three lists' entries (PortChoices, SpeedChoices, EcrNumberChoices)
    std::string portDevice;       // what the chosen port name stands for, or "нет устройства"
    std::size_t progress = 0;     // commands answered, or probes made
    std::size_t progressTop = 0;  // the bar's range: the offer's commands, or the search's probes
    std::string progressText;     // the search's: its worst case, then the probe under way; else empty
    bool writeEnabled = true;     // "Записать"
    bool findEnabled = true;      // "Найти ЭККА"
    // A list whose value an administrator enforces: shown, not to be changed (the search keeps to it).
    bool portLocked = false;
    bool speedLocked = false;
    bool numberLocked = false;

    bool operator==(const WriteDialogState&) const = default;
};

// The window side of the model: drawing and the modal boxes.
class WriteDialogView {
public:
    virtual ~WriteDialogView() = default;
    // The state changed: copy it into the widgets. The state a box speaks of is drawn before it.
    virtual void Draw(const WriteDialogState& state) = 0;
    // A message box with its icon and an OK button.
    virtual void Tell(Severity severity, const std::string& text) = 0;
    // A question box, Yes and No; true on Yes.
    virtual bool Ask(const std::string& question) = 0;
    // The dialog ends.
    virtual void Close() = 0;
};

// A wake-up's token: which write or search sent it.
using WakeUpToken = std::uint32_t;

class WriteDialogModel {
public:
    // What the model stands on; tests replace the parts they control. Each must outlive the model.
    struct Services {
        WriteSession::Services write;
        RegisterSearch::Services search;
        SettingsStore* settings = &NothingRemembered();
    };

    // The lists start on the line remembered (LoadLine); nothing is drawn until Start.
    WriteDialogModel(WriteOffer offer, Services services, WriteDialogView& view,
                     std::function<void(WakeUpToken)> post);
    WriteDialogModel(const WriteDialogModel&) = delete;
    WriteDialogModel& operator=(const WriteDialogModel&) = delete;
    ~WriteDialogModel();  // stops a write or search under way and waits for it

    // Draws the starting state, once the view's widgets exist.
    void Start();

    // What the user did.
    void OnChoosePort(int position);
    void OnChooseSpeed(int position);
    void OnChooseNumber(int position);
    void OnWrite();  // "Записать"
    void OnFind();   // "Найти ЭККА"
    void OnClose();  // "Закрыть", Escape, the close box
    // The system ends the program (end of session, SIGTERM): stop, record, close, say nothing.
    void EndForSystem();

    // A wake-up posted by the session or the search, back on the window's thread.
    void OnWakeUp(WakeUpToken token);

private:
    enum class Activity { NONE, WRITING, SEARCHING };

    WakeUpToken Begin(Activity activity);
    void OnWriteNews();
    void OnSearchNews();
    void TellOutcome(const SessionOutcome& ended);
    void ShowIdle();  // the bar back to the write's range, both buttons enabled
    void Redraw();
    LineSettings Chosen() const;
    // Where the journals go: the folder set for the machine, or the user's.
    JournalChoice Journal() const;

    WriteOffer offer;
    Services services;
    WriteDialogView& view;
    std::function<void(WakeUpToken)> post;
    WriteDialogState state;
    Activity activity = Activity::NONE;
    WakeUpToken current = 0;      // the token of the write or search under way
    bool asksZReport = false;     // the next write asks the Z-report question first
    LineSettings lineWritten;     // of the write under way, remembered when it succeeds
    bool closed = false;
    // Read by the session's and the search's threads when they post.
    std::atomic<WakeUpToken> writeToken{0};
    std::atomic<WakeUpToken> searchToken{0};
    WriteSession session;  // after the tokens and post, which its wake-ups use
    RegisterSearch search;
};

}  // namespace velior
