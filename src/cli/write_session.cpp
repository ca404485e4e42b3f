/*
 * Runs one write from the terminal: it asks the Z-report question, starts the session, and shows
 * progress until an outcome arrives. The session's callbacks only store the latest count and the
 * outcome in ReportQueue; the calling thread waits on that queue, draws the bar and watches for a
 * stop request. The final outcome is then turned into an exit code.
 */
#include "cli/write_session.h"

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/progress_bar.h"
#include "platform/console.h"
#include "platform/port_names.h"
#include "platform/stop_requests.h"
#include "res/strings.h"
#include "write/write_session.h"

namespace velior::cli {
namespace {

// How often the wait for the write looks for Ctrl+C.
constexpr std::chrono::milliseconds kStopPoll{20};

// Hands the session's reports over to the waiting main thread.
class ReportQueue final : public WriteSessionEvents {
public:
    void OnStep(std::size_t answeredCount, std::size_t) override
    {
        std::lock_guard lock(mutex);
        // Only the newest count is kept, so several quick steps may be drawn as one.
        answered = answeredCount;
        changed.notify_one();
    }
    void OnEnded(const SessionOutcome& writeOutcome) override
    {
        std::lock_guard lock(mutex);
        outcome = writeOutcome;
        changed.notify_one();
    }

    // Guards answered and outcome, which the callbacks write and the waiting loop reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t answered = 0;
    std::optional<SessionOutcome> outcome;
};

int ExitCode(WriteOutcome outcome)
{
    switch (outcome) {
        case WriteOutcome::SUCCEEDED:
            return kExitOk;
        case WriteOutcome::NOT_OPENED:
            return kExitPort;
        case WriteOutcome::STOPPED:
            return kExitInterrupted;
        // The remaining outcomes, a time-out among them, count as incomplete.
        default:
            return kExitIncomplete;
    }
}

// The Z-report question; false when refused. Without a terminal and without --yes it cannot be asked.
bool ConfirmZReport(bool yes)
{
    if (yes) return true;
    if (!IsTerminal(stdin)) {
        std::cerr << strings::kZReportWarning << "\n"
                  << "Нет терминала, чтобы задать вопрос: подтвердите параметром --yes.\n";
        return false;
    }
    std::cerr << strings::kZReportWarning << "\n" << strings::kZReportQuestion << " [д/Н] " << std::flush;
    std::string answer;
    // Failed input counts as a refusal, and so does any answer not listed below, an empty line
    // included.
    if (!ReadInputLine(answer)) return false;
    return answer == "д" || answer == "Д" || answer == "да" || answer == "Да" || answer == "y" || answer == "Y" ||
           answer == "yes";
}

}  // namespace

void AddLineOptions(Options& options)
{
    options.AddValue("port", "PORT", "порт: COM1..COM99 или путь к устройству (обязателен)");
    options.AddValue("speed", "BAUD",
                     "скорость: 4800 (по умолчанию), 9600, 14400, 19200, 38400, 57600, 115200, 128000");
    options.AddValue("ecr", "NN", "номер ЭККА, две цифры от 00 до 99 (по умолчанию 01)");
    options.AddFlag("yes", "не спрашивать о Z-отчете (он уже сделан)");
}

LineSettings ReadLineOptions(const Options& options)
{
    LineSettings settings;
    settings.port = options.Required("port");
    // The parse refuses "--port=", but an empty string given as a separate argument gets past that
    // check.
    if (settings.port.empty()) throw UsageError("пустое значение --port");
    const std::vector<long> speeds(kLineSpeeds.begin(), kLineSpeeds.end());
    settings.speed = static_cast<std::uint32_t>(options.OneOf("speed", speeds, kLineSpeeds[0]));
    if (auto ecr = options.Value("ecr")) {
        // The number stays text, so "01" keeps its zero. The casts are needed because isdigit is
        // undefined for negative char values, which UTF-8 bytes can be.
        if (ecr->size() != 2 || !std::isdigit(static_cast<unsigned char>((*ecr)[0])) ||
            !std::isdigit(static_cast<unsigned char>((*ecr)[1])))
            throw UsageError("номер ЭККА (--ecr) должен состоять из двух цифр от 00 до 99, а не «" + *ecr + "»");
        settings.ecr = *ecr;
    }
    settings.yes = options.Flag("yes");
    return settings;
}

int RunWriteSession(const std::vector<std::string>& commands, int wakeUpMode, const LineSettings& settings)
{
    // Asked before anything is opened, so a refusal leaves the port untouched.
    if (!ConfirmZReport(settings.yes)) return kExitUsage;

    // Ctrl+C stops the write as a cancel in the window does: after the pass under way, the port
    // released, no end sequence. Taken before the session's threads start, so that they leave it to us.
    StopRequests stop;
    // Declared before the session, which reports into it, so that it is destroyed after the
    // session.
    ReportQueue reports;
    WriteSession session(reports);
    // Start returns an outcome only on failure; the bar has not been created yet, so the error
    // text stands alone.
    if (const std::optional<SessionOutcome> failed =
            session.Start({commands, settings.port, settings.speed, settings.ecr, wakeUpMode})) {
        std::cerr << failed->text << "\n";
        if (!ResolvePortName(settings.port)) std::cerr << texts::kPortsHint << "\n";
        return ExitCode(failed->outcome);
    }

    ProgressBar bar(commands.size(), std::cerr, IsTerminal(stderr));
    bar.Update(0);
    std::unique_lock lock(reports.mutex);
    std::size_t shown = 0;
    while (!reports.outcome) {
        // The time-out lets the loop look for a stop even when no report comes. The predicate also
        // covers reports that arrived before the wait began.
        reports.changed.wait_for(lock, kStopPoll, [&] { return reports.answered != shown || reports.outcome; });
        if (!reports.outcome && stop.Arrived()) {
            // Stop leads to OnEnded, which takes this mutex; holding it across the call would
            // deadlock.
            lock.unlock();
            session.Stop();  // reports the STOPPED outcome before it returns
            lock.lock();
        }
        // Comes after the stop check, so that the last count is still drawn when the outcome has
        // already arrived and the loop is about to end.
        if (reports.answered != shown) {
            shown = reports.answered;
            bar.Update(shown);
        }
    }
    const SessionOutcome ended = *reports.outcome;
    lock.unlock();
    bar.Finish();
    std::cerr << ended.text << "\n";
    // The hint is for a write in which not even the first command was answered.
    if (ended.outcome == WriteOutcome::TIMED_OUT && ended.answered == 0) std::cerr << texts::kFirstCommandHint << "\n";
    return ExitCode(ended.outcome);
}

}  // namespace velior::cli
