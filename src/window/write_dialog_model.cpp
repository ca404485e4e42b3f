#include "window/write_dialog_model.h"

#include <utility>

#include "platform/port_names.h"
#include "res/strings.h"
#include "settings/remembered_choices.h"

namespace velior {
namespace {

std::string DeviceText(const std::string& port)
{
    return ResolvePortName(port).value_or(kNoDeviceText);
}

}  // namespace

WriteDialogModel::WriteDialogModel(WriteOffer offer, Services services, WriteDialogView& view,
                                   std::function<void(WakeUpToken)> post)
    : offer(std::move(offer)),
      services(services),
      view(view),
      post(std::move(post)),
      session(services.write, [this] { this->post(writeToken.load()); }),
      search(services.search, [this] { this->post(searchToken.load()); })
{
    state.chosen = PositionsOf(LoadLine(*services.settings, PresentPortNames()));
    const LockedChoices locked = Locked(*services.settings);
    state.portLocked = locked.port;
    state.speedLocked = locked.speed;
    state.numberLocked = locked.number;
    state.portDevice = DeviceText(Chosen().port);
    state.progressTop = this->offer.commands.size();
}

WriteDialogModel::~WriteDialogModel()
{
    // Before the tokens and post go: neither thread posts once stopped.
    session.Stop();
    search.Stop();
}

void WriteDialogModel::Start()
{
    Redraw();
}

void WriteDialogModel::OnChoosePort(int position)
{
    if (state.portLocked) return;
    state.chosen.port = position;
    state.portDevice = DeviceText(Chosen().port);
    Redraw();
}

void WriteDialogModel::OnChooseSpeed(int position)
{
    if (!state.speedLocked) state.chosen.speed = position;
}

void WriteDialogModel::OnChooseNumber(int position)
{
    if (!state.numberLocked) state.chosen.number = position;
}

LineSettings WriteDialogModel::Chosen() const
{
    return ChosenLine(state.chosen.port, state.chosen.speed, state.chosen.number);
}

JournalChoice WriteDialogModel::Journal() const
{
    JournalChoice journal;
    journal.folder = LoadJournalFolder(*services.settings);
    return journal;
}

WakeUpToken WriteDialogModel::Begin(Activity begun)
{
    activity = begun;
    return current = current + 1;
}

void WriteDialogModel::OnWrite()
{
    if (activity != Activity::NONE || closed) return;
    if (asksZReport) {
        if (!view.Ask(ZReportQuestion())) return;
        asksZReport = false;
    }
    const LineSettings line = Chosen();
    // Set before the session can wake anyone; a write that does not begin leaves no activity.
    writeToken = Begin(Activity::WRITING);
    if (const std::optional<SessionOutcome> failed = session.Start({offer, line, Journal()})) {
        // Nothing was sent; the button stays enabled so that another port can be chosen.
        activity = Activity::NONE;
        TellOutcome(*failed);
        return;
    }
    lineWritten = line;
    state.progress = 0;  // the bar of a write before, full, goes
    state.progressTop = offer.commands.size();
    state.writeEnabled = false;
    state.findEnabled = false;
    Redraw();
}

void WriteDialogModel::OnFind()
{
    if (activity != Activity::NONE || closed) return;
    SearchRequest request = SearchFromChoice(Chosen());
    if (state.portLocked) request.ports.resize(1);  // the chosen port comes first
    if (state.speedLocked) request.speeds = {Chosen().speed};
    if (state.numberLocked) request.numbers = {Chosen().ecr};
    request.journal = Journal();
    state.progress = 0;
    state.progressTop = ProbeTotal(request);
    state.progressText = WorstCaseText(request);
    state.writeEnabled = false;
    state.findEnabled = false;
    Redraw();
    searchToken = Begin(Activity::SEARCHING);
    search.Start(request);
}

void WriteDialogModel::OnWakeUp(WakeUpToken token)
{
    if (token != current) return;  // of a write or search before this one
    if (activity == Activity::WRITING) OnWriteNews();
    if (activity == Activity::SEARCHING) OnSearchNews();
}

void WriteDialogModel::OnWriteNews()
{
    const SessionNews news = session.TakeNews();
    state.progress = news.answered;
    if (!news.outcome) {
        Redraw();
        return;
    }
    activity = Activity::NONE;
    const NextWrite next = NextWriteAfter(news.outcome->outcome);
    state.writeEnabled = next.offered;
    state.findEnabled = next.offered;
    asksZReport = next.asksZReport;
    TellOutcome(*news.outcome);
    if (ShownAs(news.outcome->outcome).closesDialog) OnClose();
}

void WriteDialogModel::OnSearchNews()
{
    const SearchNews news = search.TakeNews();
    state.progress = news.progress.done;
    if (!news.progress.port.empty()) state.progressText = ProgressText(news.progress);
    if (!news.outcome) {
        Redraw();
        return;
    }
    activity = Activity::NONE;
    ShowIdle();
    const bool found = news.outcome->end == SearchEnd::FOUND;
    if (found) {
        const LineSettings& line = news.outcome->found.front().line;
        state.chosen = PositionsOf(line);
        state.portDevice = DeviceText(line.port);
        SaveLine(*services.settings, line);
    }
    Redraw();
    view.Tell(found ? Severity::INFORMATION : Severity::WARNING, SearchMessage(*news.outcome));
}

void WriteDialogModel::ShowIdle()
{
    state.progress = 0;
    state.progressTop = offer.commands.size();
    state.progressText.clear();
    state.writeEnabled = true;
    state.findEnabled = true;
}

void WriteDialogModel::OnClose()
{
    if (closed) return;
    // A write under way is not given up without the user's word; the write goes on while asking,
    // and may even end meanwhile.
    if (activity == Activity::WRITING) {
        Redraw();
        if (!view.Ask(Tr(strings::kStopWriteQuestion))) return;
    }
    // Blocks for the pass (or the probe) under way at most; neither waits for this thread.
    activity = Activity::NONE;
    closed = true;
    session.Stop();
    search.Stop();
    // The stop's own outcome, not yet told, is told before the dialog goes; the search's is not.
    if (const std::optional<SessionOutcome> unseen = session.TakeNews().outcome) {
        state.progress = unseen->answered;
        TellOutcome(*unseen);
    }
    view.Close();
}

void WriteDialogModel::EndForSystem()
{
    activity = Activity::NONE;
    closed = true;
    session.Stop();  // the STOPPED outcome, its journal and history line, before it returns
    search.Stop();
    session.TakeNews();  // nobody is there to read it
    view.Close();
}

void WriteDialogModel::TellOutcome(const SessionOutcome& ended)
{
    Redraw();
    view.Tell(ShownAs(ended.outcome).severity, DialogMessage(ended));
    // Told first, then remembered; also a success that came just as the user closed the dialog.
    if (ended.outcome == WriteOutcome::SUCCEEDED) SaveLine(*services.settings, lineWritten);
}

void WriteDialogModel::Redraw()
{
    view.Draw(state);
}

}  // namespace velior
