/*
 * Probes ports one at a time on a worker thread and turns the result into the texts, keys and exit
 * codes that front ends show. Start prepares the request, the journal and the first news before it
 * launches Run; Run works out the probe order once, gives each port to SearchPort, then chooses
 * the outcome and hands it to Finish. The news, the stop flag and the outcome-taken flag are
 * shared between the threads and touched only under the mutex. The request and the journal are
 * replaced only after Stop has joined the worker.
 */
#include "write/register_search.h"

#include <algorithm>

#include "lang/fill.h"
#include "lang/translate.h"
#include "link/open_failure_text.h"
#include "platform/port_names.h"
#include "write/joined_text.h"

namespace velior {
namespace {

// A probe nobody answers takes the exchange's whole deadline; opening the port is a few
// milliseconds, once a speed.
constexpr Clock::Duration kProbeTime = kExchangeDeadline;
// The numbers tried at every speed before the others are taken speed by speed.
constexpr std::size_t kNumbersAtEverySpeed = 2;

std::string NumbersText(const std::vector<EcrNumber>& numbers)
{
    // Goes by the count alone, so it relies on the list holding no number twice.
    if (numbers.size() == EcrNumber::kCount) return "00–99";
    std::vector<std::string> texts;
    for (const EcrNumber& number : numbers) texts.push_back(number.Text());
    return Joined(texts, ", ");
}

std::string SpeedsText(const std::vector<std::uint32_t>& speeds)
{
    std::vector<std::string> texts;
    for (const std::uint32_t speed : speeds) texts.push_back(std::to_string(speed));
    return Fill(Tr("%1 бит/с"), {Joined(texts, ", ")});
}

// Names only the ports that were opened, as the skipped ones were never probed.
std::string NotFoundText(const SearchRequest& request, const std::vector<std::string>& opened)
{
    return Fill(opened.size() == 1 ? Tr("ЭККА не найден. Опрошены порт %1; скорости %2; номера %3.")
                                   : Tr("ЭККА не найден. Опрошены порты %1; скорости %2; номера %3."),
                {Joined(opened, ", "), SpeedsText(request.speeds), NumbersText(request.numbers)});
}

constexpr char kNotFoundHint[] = N_(
    "Проверьте кабель и его разъемы, питание ЭККА и его режим: ЭККА должен быть включен и готов к связи с "
    "компьютером.");

}  // namespace

std::vector<EcrNumber> MostLikelyNumbers()
{
    // The first two entries matter most: ProbeOrder tries them at every speed before any other
    // number. The loop starts at 2 because 1, the default, and 0 are already in.
    std::vector<EcrNumber> numbers{EcrNumber(), *EcrNumber::OfValue(0)};
    for (int value = 2; value < EcrNumber::kCount; ++value) numbers.push_back(*EcrNumber::OfValue(value));
    return numbers;
}

std::vector<Probe> ProbeOrder(const SearchRequest& request)
{
    std::vector<Probe> order;
    // Keeps the first place of a repeated pair, so the starting choice is not probed again when
    // the loops below reach it.
    const auto add = [&](const Probe& probe) {
        if (std::find(order.begin(), order.end(), probe) == order.end()) order.push_back(probe);
    };
    if (request.first) add(*request.first);
    const std::size_t leading = std::min(kNumbersAtEverySpeed, request.numbers.size());
    // With speeds 4800 and 9600, numbers 01, 00, 02 and no first probe, the order is 4800/01,
    // 9600/01, 4800/00, 9600/00, 4800/02, 9600/02. A list shorter than two numbers is used up here
    // and leaves the next loop nothing.
    for (std::size_t i = 0; i < leading; ++i)
        for (const std::uint32_t speed : request.speeds) add({speed, request.numbers[i]});
    for (const std::uint32_t speed : request.speeds)
        for (std::size_t i = leading; i < request.numbers.size(); ++i) add({speed, request.numbers[i]});
    return order;
}

std::size_t ProbeTotal(const SearchRequest& request)
{
    // Counted from the real order, not as speeds times numbers: a first probe outside the lists
    // adds one, and one inside them adds none. Two speeds and 100 numbers give 200 probes a port,
    // or 201 with a first probe at a third speed.
    return request.ports.size() * ProbeOrder(request).size();
}

Clock::Duration WorstCaseTime(const SearchRequest& request)
{
    return kProbeTime * static_cast<Clock::Duration::rep>(ProbeTotal(request));
}

SearchRequest SearchFromChoice(const LineSettings& chosen)
{
    SearchRequest request;
    request.ports.push_back(chosen.port);
    const std::optional<std::string> chosenDevice = ResolvePortName(chosen.port);
    for (const PresentPort& port : PresentPorts()) {
        // The device is compared as well as the name, so that one adapter present under two names
        // is not searched twice. When the chosen port resolves to nothing, chosenDevice is empty
        // and equals no device, which leaves the name test alone to decide.
        if (port.name == chosen.port || port.device == chosenDevice) continue;
        request.ports.push_back(port.name);
    }
    request.numbers = MostLikelyNumbers();
    request.first = Probe{chosen.speed, chosen.ecr};
    return request;
}

std::string FoundText(const FoundRegister& found)
{
    return Fill(Tr("ЭККА № %1 найден: %2, %3 бит/с."),
                {found.line.ecr.Text(), found.line.port, std::to_string(found.line.speed)});
}

std::string DurationText(Clock::Duration duration)
{
    // Rounded up, so that the text never promises less than the bound: 100.5 s becomes 101 s and
    // reads as 1 minute 41 seconds, while exactly 120 s reads as 2 minutes with no seconds part.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(duration).count();
    // Units cut short read the same for any number in each language.
    const std::string inSeconds = Fill(Tr("%1 с"), {std::to_string(seconds % 60)});
    if (seconds < 60) return inSeconds;
    const std::string minutes = Fill(Tr("%1 мин"), {std::to_string(seconds / 60)});
    return seconds % 60 == 0 ? minutes : minutes + " " + inSeconds;
}

std::string WorstCaseText(const SearchRequest& request)
{
    const std::size_t probes = ProbeTotal(request);
    return Fill(TrN("Поиск ЭККА: %1 запрос (порты %2), не дольше %3.", "Поиск ЭККА: %1 запросов (порты %2), не дольше %3.",
                    probes),
                {std::to_string(probes), Joined(request.ports, ", "), DurationText(WorstCaseTime(request))});
}

std::string ProgressText(const SearchProgress& progress)
{
    return Fill(Tr("Поиск: %1 из %2, %3, %4 бит/с, № %5, осталось не более %6"),
                {std::to_string(progress.done), std::to_string(progress.total), progress.port,
                 std::to_string(progress.speed), progress.ecr.Text(), DurationText(progress.left)});
}

const char* OutcomeKey(SearchEnd end)
{
    switch (end) {
        case SearchEnd::FOUND:
            return "found";
        case SearchEnd::NOT_FOUND:
            return "not_found";
        case SearchEnd::NO_PORT:
            return "no_port";
        case SearchEnd::STOPPED:
            return "stopped";
    }
    return "not_found";
}

std::string SearchMessage(const SearchOutcome& ended)
{
    std::string message = ended.text;
    // An empty hint or journal line is left out, so the message gets no blank lines.
    for (const std::string& line : {ended.hint, JournalLine(ended.journal, ended.end == SearchEnd::FOUND)})
        if (!line.empty()) message += "\n" + line;
    return message;
}

int ExitCodeOf(SearchEnd end)
{
    switch (end) {
        case SearchEnd::FOUND:
            return kExitOk;
        case SearchEnd::NOT_FOUND:
            return kExitIncomplete;
        case SearchEnd::NO_PORT:
            return kExitPort;
        case SearchEnd::STOPPED:
            return kExitInterrupted;
    }
    return kExitIncomplete;
}

RegisterSearch::RegisterSearch(Services services, std::function<void()> onChanged)
    : services(std::move(services)), onChanged(std::move(onChanged))
{
}

RegisterSearch::RegisterSearch() : RegisterSearch(Services{}) {}

RegisterSearch::~RegisterSearch()
{
    Stop();
}

void RegisterSearch::Start(SearchRequest searched)
{
    // Needed even after a search that ended by itself: assigning to a std::thread that is still
    // joinable terminates the program.
    Stop();  // a search that has ended leaves its thread to be joined
    request = std::move(searched);
    journal.reset();  // the last search's, once all of it is written
    const SearchStart start{request.ports, request.speeds, request.numbers, ProbeTotal(request)};
    journal = std::make_unique<CJournal>(request.journal, "журнал поиска ЭККА", SearchStartText(start),
                                         *services.clock);
    {
        // The news is reset and the totals set before the thread exists, so a front end that calls
        // TakeNews straight after Start sees the full count and not the last search's outcome.
        std::lock_guard lock(mutex);
        stopRequested = false;
        news = {};
        news.progress.total = ProbeTotal(request);
        news.progress.left = WorstCaseTime(request);
        outcomeTaken = false;
    }
    thread = std::thread([this] { Run(); });
}

void RegisterSearch::Stop()
{
    {
        std::lock_guard lock(mutex);
        stopRequested = true;
    }
    // Joined with the mutex released, because the worker takes it to see the flag and to record
    // its outcome; holding it here would deadlock. Before the first Start there is no thread and
    // nothing to join.
    if (thread.joinable()) thread.join();
}

SearchNews RegisterSearch::TakeNews()
{
    std::lock_guard lock(mutex);
    // Progress, found registers and skipped ports are copied at each call, but the outcome is
    // handed out once. It stays in news, and outcomeTaken keeps later calls from returning it
    // again.
    SearchNews taken = news;
    if (news.outcome && !outcomeTaken) {
        outcomeTaken = true;
    } else {
        taken.outcome.reset();
    }
    return taken;
}

void RegisterSearch::WaitForNews(std::size_t doneSeen, std::chrono::milliseconds atMost)
{
    std::unique_lock lock(mutex);
    // The condition is tested before waiting, so a change that came before the call is not missed,
    // and a spurious wake-up does not end the wait.
    changed.wait_for(lock, atMost,
                     [&] { return news.progress.done != doneSeen || (news.outcome && !outcomeTaken); });
}

void RegisterSearch::Run()
{
    CCashRegister link;
    link.timer = std::make_unique<Deadline>(*services.clock);
    // A plain pointer to the journal that this object owns; it stays valid because Start joins
    // this thread before it resets the journal.
    link.observer = journal.get();
    const std::vector<Probe> order = ProbeOrder(request);
    std::vector<std::string> opened;
    for (const std::string& port : request.ports) {
        // Set even when the port later fails at another speed, so such a port counts as opened and
        // the search cannot end as NO_PORT.
        bool openedHere = false;
        const bool goOn = SearchPort(port, order, link, openedHere);
        if (openedHere) opened.push_back(port);
        // Closed before the next port is tried and before any outcome is published, so a front end
        // that sees the outcome can open the port at once.
        link.port.Close();
        if (!goOn) break;
    }

    std::vector<FoundRegister> found;
    bool stopped = false;
    std::vector<std::string> skipped;
    std::string skippedHint;  // the first one: each port that could not be opened says why in its text
    {
        // Copies what the outcome needs and lets go of the mutex, since Finish takes it again and
        // it is not recursive.
        std::lock_guard lock(mutex);
        found = news.found;
        stopped = stopRequested;
        for (const SkippedPort& port : news.skipped) {
            skipped.push_back(port.text);
            if (skippedHint.empty()) skippedHint = port.hint;
        }
    }
    std::vector<std::string> foundTexts;
    for (const FoundRegister& register_ : found) foundTexts.push_back(FoundText(register_));
    // A stop takes precedence over registers already found, but they are still listed below the
    // stop line.
    if (stopped) {
        foundTexts.insert(foundTexts.begin(), Tr("Поиск ЭККА остановлен."));
        Finish(SearchEnd::STOPPED, Joined(foundTexts, "\n"));
    } else if (!found.empty()) {
        Finish(SearchEnd::FOUND, Joined(foundTexts, "\n"));
    } else if (opened.empty()) {
        // No opened port has two causes: the request named none, which gives the general text, or
        // each one failed, which gives their own texts, one a line.
        Finish(SearchEnd::NO_PORT, skipped.empty() ? Tr(kNoPortsText) : Joined(skipped, "\n"),
               skippedHint);
    } else {
        Finish(SearchEnd::NOT_FOUND, NotFoundText(request, opened), Tr(kNotFoundHint));
    }
}

bool RegisterSearch::SearchPort(const std::string& port, const std::vector<Probe>& order, CCashRegister& link,
                                bool& openedOnce)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Probe& probe = order[i];
        // The flag is looked at only between probes, so a stop waits for the exchange under way
        // and the port is never closed in the middle of one.
        if (StopAsked()) return false;
        {
            std::lock_guard lock(mutex);
            news.progress.port = port;
            news.progress.speed = probe.speed;
            news.progress.ecr = probe.ecr;
        }
        // The port stays open while the speed stays; it is opened afresh at each new speed.
        if (!link.port.IsOpen() || link.port.baudRate != probe.speed) {
            const int result = services.openPort(link.port, port, probe.speed);
            if (result != PORT_OPENED) {
                std::string text = DescribeOpenFailure(port, result, link.port.LastError());
                journal->Note(text);
                std::lock_guard lock(mutex);
                news.skipped.push_back({port, std::move(text), OpenFailureHint(result, link.port.LastError())});
                // The failed probe and those after it count as done, since this port will make
                // none of them. With 10 probes and a failure at i = 4, four are already counted
                // and six are added, so done still reaches the total.
                news.progress.done += order.size() - i;
                news.progress.left -= kProbeTime * static_cast<Clock::Duration::rep>(order.size() - i);
                // A port that opened at one speed and not at another is still named in the outcome.
                if (openedOnce) news.skipped.back().text += std::string(" ") + Tr("Поиск на этом порту прерван.");
                // Leaves the loop for the Changed and return true at the end: the news of the skip
                // goes out once the lock is released, and the search moves on to the next port.
                break;
            }
            openedOnce = true;
            // Written at each opening, so the journal shows every change of speed on the port.
            journal->Note("Порт " + port + " (" + ResolvePortName(port).value_or(kNoDeviceText) + ") открыт, " +
                 std::to_string(probe.speed) + " бит/с");
        }

        Bytes reply;
        link.WakeUp(probe.ecr, reply);
        const bool answered = IsAnswer(reply);
        // Left as a finished write leaves it, whatever the probe woke in it.
        if (answered) link.SendEndSequence();
        {
            std::lock_guard lock(mutex);
            ++news.progress.done;
            // The whole deadline is taken off even when the reply came sooner, which keeps left
            // equal to the remaining probes times kProbeTime, an upper bound.
            news.progress.left -= kProbeTime;
            // The probe that follows on this port is named with the count that reaches it, so that a
            // front end woken by the count never shows the probe just made as the one under way.
            if (i + 1 < order.size() && !(answered && !request.all)) {
                news.progress.speed = order[i + 1].speed;
                news.progress.ecr = order[i + 1].ecr;
            }
            if (answered) {
                const std::optional<std::string> device = ResolvePortName(port);
                // Recorded in the same locked block as the count, so a front end that sees the new
                // count also sees the register.
                news.found.push_back({{port, probe.speed, probe.ecr}, device.value_or(port)});
            }
        }
        Changed();
        // Tested after Changed, so the last probe's news goes out before Run starts on the
        // outcome.
        if (answered && !request.all) return false;
    }
    Changed();
    return true;
}

bool RegisterSearch::StopAsked()
{
    std::lock_guard lock(mutex);
    return stopRequested;
}

void RegisterSearch::Finish(SearchEnd end, std::string text, std::string hint)
{
    // The link is gone: no probe is under way.
    JournalState journalState = journal->Finish(OutcomeKey(end), text, std::nullopt);
    {
        std::lock_guard lock(mutex);
        // The text is moved only now because the journal has already been given it; found is
        // copied, as news keeps its own list.
        news.outcome = SearchOutcome{end, news.found, std::move(text), std::move(journalState), std::move(hint)};
    }
    Changed();
}

void RegisterSearch::Changed()
{
    // Callers have released the mutex by now: onChanged may call TakeNews, which locks it, and
    // would otherwise deadlock on this same thread.
    changed.notify_all();
    if (onChanged) onChanged();
}

}  // namespace velior
