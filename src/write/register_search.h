#pragma once
// RegisterSearch: finds which port, line speed and number a register answers at, without writing
// anything into it; the same for every front end (both write dialogs, velior-cli find).
//
// A probe is one wake-up (DC1 DC1 and the two digits) through the write's own exchange: ACK bytes
// while waiting, the 500 ms deadline. The register is there when the reply is longer than 4 bytes
// (IsAnswer); it then gets the end sequence, so that it is left as a finished write leaves it. A
// probe sends no command and never touches the once-per-run wake-up flag, so a write after a search
// wakes the register as it would have without it.
//
// Order on each port, most likely first (ProbeOrder): the choice the search starts from, the first
// number of the list at every speed, the second at every speed (01, then 00, by default), then the
// other numbers, speed by speed (the port is reopened only when the speed changes). Ports are
// searched one after the other on one thread: the line is never shared.
//
// Threads: Start, Stop, TakeNews and WaitForNews are called by the front end's thread; onChanged
// is called on the search's thread whenever the news changes (a window posts itself a wake-up
// there), as WriteSession does. Stop returns once the probe under way has ended and the port is
// closed: at most one exchange's deadline.
//
// Journal: every search keeps one (write/journal.h): the ports, speeds and numbers it tries, each
// port opened or skipped, every probe, and the outcome, which says where the journal went.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lang/translate.h"
#include "platform/clock.h"
#include "write/line_settings.h"
#include "write/write_session.h"

namespace velior {

// One probe's place on a port.
struct Probe {
    std::uint32_t speed = kDefaultLineSpeed;
    EcrNumber ecr;

    bool operator==(const Probe&) const = default;
};

struct SearchRequest {
    std::vector<std::string> ports;  // tried one after the other, in this order
    std::vector<std::uint32_t> speeds{kLineSpeeds.begin(), kLineSpeeds.end()};
    std::vector<EcrNumber> numbers;  // most likely first; MostLikelyNumbers() when built by the helpers
    std::optional<Probe> first;      // tried first on every port (the dialog's choice)
    bool all = false;                // go on after the first register found
    JournalChoice journal;
};

// 01 (the number a register comes with), 00, then 02 to 99.
std::vector<EcrNumber> MostLikelyNumbers();
// The probes of one port, in the order they are made; each pair once.
std::vector<Probe> ProbeOrder(const SearchRequest& request);
// The probes of the whole search: every port's ProbeOrder.
std::size_t ProbeTotal(const SearchRequest& request);
// The longest the whole search can take: every probe waiting out its deadline.
Clock::Duration WorstCaseTime(const SearchRequest& request);

// The dialog's search: the chosen port, then the other ports present; the chosen speed and number
// tried first on each.
SearchRequest SearchFromChoice(const LineSettings& chosen);

struct SearchProgress {
    std::size_t done = 0;   // probes made
    std::size_t total = 0;  // probes of the whole search
    std::string port;       // the probe under way (or the last one)
    std::uint32_t speed = 0;
    EcrNumber ecr;
    Clock::Duration left{};  // at most
};

struct FoundRegister {
    LineSettings line;
    std::string device;  // what the port name stands for; the name itself when it resolves to nothing

    bool operator==(const FoundRegister&) const = default;
};

struct SkippedPort {
    std::string port;
    std::string text;  // the user's words: the port, the device and why it could not be opened
    std::string hint;  // what to do about it (OpenFailureHint); empty when nothing
};

// The NO_PORT outcome in one line, for a front end that has told each port that could not be
// opened as it was skipped.
inline constexpr char kNoPortOpened[] = N_("Ни один порт не удалось открыть.");

enum class SearchEnd {
    FOUND,      // at least one register answered
    NOT_FOUND,  // every probe made, nobody answered
    NO_PORT,    // no port could be opened (or none is present)
    STOPPED,    // stopped by the front end
};

struct SearchOutcome {
    SearchEnd end = SearchEnd::NOT_FOUND;
    std::vector<FoundRegister> found;
    std::string text;      // the user's words, UTF-8
    JournalState journal;  // where the search's journal went; not part of text
    std::string hint;      // what to check, when there is something; not part of text
};

// The outcome as the window's message says it: its text, then the hint and the journal's line
// (JournalLine), each on a line of its own.
std::string SearchMessage(const SearchOutcome& ended);

struct SearchNews {
    SearchProgress progress;
    std::vector<FoundRegister> found;  // so far, in the order found
    std::vector<SkippedPort> skipped;  // so far
    // Set by the first TakeNews after the end only, as in SessionNews.
    std::optional<SearchOutcome> outcome;
};

// Texts, in Russian.
std::string FoundText(const FoundRegister& found);          // "ЭККА № 03 найден: COM2, 9600 бит/с."
std::string WorstCaseText(const SearchRequest& request);    // the probes and how long they can take
std::string ProgressText(const SearchProgress& progress);   // one line: done of all, port, speed, left
std::string DurationText(Clock::Duration duration);         // "6 мин 40 с"
// The search's stable English key for scripts (velior-cli --json's "outcome") and the journal:
// found, not_found, no_port, stopped. Never translated, never changed once published.
const char* OutcomeKey(SearchEnd end);
// velior-cli's exit code: 0 found, 1 none, 3 no port could be opened, 130 stopped.
int ExitCodeOf(SearchEnd end);

class RegisterSearch {
public:
    struct Services {
        Clock* clock = &Clock::Steady();  // the exchange's deadline and the time left
        PortOpener openPort = OpenPortByName;
    };

    explicit RegisterSearch(Services services, std::function<void()> onChanged = {});
    RegisterSearch();
    RegisterSearch(const RegisterSearch&) = delete;
    RegisterSearch& operator=(const RegisterSearch&) = delete;
    ~RegisterSearch();  // stops a search under way and waits for it

    // Starts the search on a thread of its own; news follows. A request without ports ends at once
    // with NO_PORT. Only when no search of this object is under way. Throws std::system_error when
    // the thread cannot be made.
    void Start(SearchRequest request);
    // Ends the probe under way, closes the port and records STOPPED (unless the search had ended
    // by itself); the outcome is in the news when it returns. Nothing happens when none is under way.
    void Stop();

    SearchNews TakeNews();
    // Returns once the probes done differ from doneSeen or an outcome waits to be taken, or after atMost.
    void WaitForNews(std::size_t doneSeen, std::chrono::milliseconds atMost);

private:
    void Run();
    // One port's probes; false when the search is to end (stopped, or found and not all). opened:
    // set when the port could be opened at least once.
    bool SearchPort(const std::string& port, const std::vector<Probe>& order, CCashRegister& link, bool& opened);
    bool StopAsked();
    void Finish(SearchEnd end, std::string text, std::string hint = {});
    void Changed();

    Services services;
    std::function<void()> onChanged;
    SearchRequest request;
    std::unique_ptr<CJournal> journal;  // the last search's; the link's observer while it runs
    std::thread thread;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopRequested = false;
    SearchNews news;
    bool outcomeTaken = false;
};

}  // namespace velior
