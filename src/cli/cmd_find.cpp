// velior-cli find: which port, speed and number a register answers at, found by the core's register
// search without writing anything into it; each register found as a line of options to paste.

#include <algorithm>
#include <chrono>
#include <iostream>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/journal_options.h"
#include "cli/line_options.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "platform/console.h"
#include "platform/port_names.h"
#include "write/register_search.h"

namespace velior::cli {
namespace {

// How often the wait for the search looks for Ctrl+C.
constexpr std::chrono::milliseconds kStopPoll{20};

SearchRequest ReadSearchRequest(const Options& options)
{
    SearchRequest request;
    // A port named twice is probed once, where it was first named.
    for (const std::string& port : options.Values("port")) {
        if (port.empty()) throw UsageError(Tr("пустое значение --port"));
        if (std::find(request.ports.begin(), request.ports.end(), port) == request.ports.end())
            request.ports.push_back(port);
    }
    if (request.ports.empty()) request.ports = PresentPortNames();

    if (std::vector<std::uint32_t> speeds = ReadLineSpeeds(options); !speeds.empty()) request.speeds = std::move(speeds);
    for (const std::string& text : options.Values("ecr")) request.numbers.push_back(ReadEcrNumber(text));
    if (request.numbers.empty()) request.numbers = MostLikelyNumbers();
    request.all = options.Flag("all");
    request.journal = ReadJournalChoice(options);
    return request;
}

// Progress on stderr: one line redrawn on a terminal; otherwise a line each time the port or the
// speed changes, so that a log keeps the search's course without a line for every probe.
class SearchProgressView {
public:
    explicit SearchProgressView(bool terminal) : terminal(terminal) {}

    void Show(const SearchProgress& progress)
    {
        if (terminal) {
            std::cerr << "\r" << ProgressText(progress) << "\x1b[K" << std::flush;
            drawn = true;
        } else if (progress.port != port || progress.speed != speed) {
            std::cerr << ProgressText(progress) << "\n";
        }
        port = progress.port;
        speed = progress.speed;
    }
    // Ends the redrawn line so that a message stands on its own.
    void Break()
    {
        if (drawn) std::cerr << "\r\x1b[K";
        drawn = false;
    }

private:
    bool terminal;
    bool drawn = false;
    std::string port;
    std::uint32_t speed = 0;
};

int RunFind(const Args& args, RunReport& report)
{
    Options options("velior-cli find [--port PORT]... [--speed BAUD]... [--ecr NN]... [--all] "
                    "[--journal FILE | --no-journal] [--json]",
                    Tr("Ищет ЭККА: опрашивает порты на каждой скорости каждым номером и печатает для каждого "
                       "найденного строку параметров для других команд. В ЭККА ничего не записывается. Без "
                       "параметров опрашиваются все порты, все скорости и все номера; поиск заканчивается на "
                       "первом найденном ЭККА, если не указан --all."));
    options.AddRepeatable("port", "PORT", Tr("порт: COM1..COM99 или путь к устройству; можно несколько раз "
                                             "(по умолчанию все порты)"));
    options.AddRepeatable("speed", "BAUD", Fill(Tr("скорость: %1; можно несколько раз (по умолчанию все)"), {SpeedsHelp(false)}));
    options.AddRepeatable("ecr", "NN", Tr("номер ЭККА от 00 до 99; можно несколько раз (по умолчанию все, "
                                          "начиная с 01 и 00)"));
    options.AddFlag("all", Tr("не останавливаться на первом найденном ЭККА"));
    AddJournalOptions(options, History::NONE);
    options.AddJson();
    if (!options.Parse(args, report)) return kExitOk;

    const SearchRequest request = ReadSearchRequest(options);
    JsonResult& result = report.Result();
    result.found.emplace();
    result.skipped.emplace();
    if (request.ports.empty()) {
        std::cerr << Tr(kNoPortsText) << "\n" << Tr(texts::kPortsHint) << "\n";
        result.hint = Tr(texts::kPortsHint);
        return report.End(OutcomeKey(SearchEnd::NO_PORT), ExitCodeOf(SearchEnd::NO_PORT), Tr(kNoPortsText));
    }

    // Ctrl+C ends the search after the probe under way, the port closed; one that came earlier, at once.
    RegisterSearch search;
    std::cerr << WorstCaseText(request) << "\n";
    search.Start(request);

    SearchProgressView view(IsTerminal(stderr));
    std::size_t doneSeen = 0;
    std::size_t foundShown = 0;
    std::size_t skippedShown = 0;
    std::optional<std::size_t> progressTold;
    std::optional<SearchOutcome> ended;
    while (!ended) {
        search.WaitForNews(doneSeen, kStopPoll);
        const SearchNews news = search.TakeNews();
        ended = news.outcome;
        doneSeen = news.progress.done;
        for (; skippedShown < news.skipped.size(); ++skippedShown) {
            view.Break();
            std::cerr << news.skipped[skippedShown].text << "\n";
        }
        for (; foundShown < news.found.size(); ++foundShown) {
            const FoundRegister& found = news.found[foundShown];
            view.Break();
            std::cerr << FoundText(found) << " " << Fill(Tr("Устройство: %1"), {found.device}) << "\n";
            if (!report.Json())
                std::cout << "--port " << found.line.port << " --speed " << found.line.speed << " --ecr "
                          << found.line.ecr.Text() << std::endl;
        }
        if (!ended && !news.progress.port.empty()) {
            view.Show(news.progress);
            // The wait also returns every kStopPoll: a line only for a probe not told yet.
            if (!progressTold || news.progress.done != *progressTold) report.Progress(news.progress);
            progressTold = news.progress.done;
        }
        result.found = news.found;
        result.skipped = news.skipped;
        if (!ended && report.StopArrived()) search.Stop();  // the STOPPED outcome is in the news when it returns
    }
    view.Break();
    std::string message = ended->text;
    switch (ended->end) {
        case SearchEnd::FOUND:
            break;  // each register was told as it was found
        case SearchEnd::NO_PORT:
            message = Tr(kNoPortOpened);
            result.hint = ended->hint.empty() ? Tr(texts::kPortsHint) : ended->hint;
            std::cerr << message << "\n" << result.hint << "\n";
            break;
        case SearchEnd::NOT_FOUND:
        case SearchEnd::STOPPED:
            std::cerr << ended->text << "\n";
            result.hint = ended->hint;
            if (!result.hint.empty()) std::cerr << result.hint << "\n";
            break;
    }
    if (const std::string line = JournalLine(ended->journal, ended->end == SearchEnd::FOUND); !line.empty())
        std::cerr << line << "\n";
    result.journal = ended->journal;
    return report.End(OutcomeKey(ended->end), ExitCodeOf(ended->end), message);
}

const CommandRegistration kFind({"find", N_("найти ЭККА: порт, скорость и номер"), RunFind, 45});

}  // namespace
}  // namespace velior::cli
