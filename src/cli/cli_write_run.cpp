#include "cli/cli_write_run.h"

#include <chrono>
#include <iostream>
#include <optional>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/progress_bar.h"
#include "cli/run_report.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "platform/console.h"
#include "platform/port_names.h"
#include "res/strings.h"
#include "write/journal_format.h"
#include "write/last_write.h"
#include "write/sha256.h"
#include "write/write_session.h"

namespace velior::cli {
namespace {

// How often the wait for the write looks for Ctrl+C.
constexpr std::chrono::milliseconds kStopPoll{20};

constexpr char kNoTerminal[] = N_("Нет терминала, чтобы задать вопрос.");
constexpr char kConfirmWithYes[] = N_("Подтвердите параметром --yes.");

enum class Answer { YES, NO, CANNOT_ASK, STOPPED };

// The Z-report question. Without a terminal and without --yes it cannot be asked; the end of the
// input counts as "no", a stop (Ctrl+C) while it waits as a stop.
Answer ConfirmZReport(bool yes, RunReport& report)
{
    if (yes) return Answer::YES;
    if (!IsTerminal(stdin)) {
        std::cerr << Tr(strings::kZReportWarning) << "\n" << Tr(kNoTerminal) << " " << Tr(kConfirmWithYes) << "\n";
        return Answer::CANNOT_ASK;
    }
    std::cerr << ZReportQuestion() << " " << Tr("[д/Н]") << " " << std::flush;
    std::string answer;
    bool stopped = false;
    const auto stopAsked = [&] { return stopped = stopped || report.StopArrived(); };
    if (!ReadInputLine(answer, stopAsked)) {
        if (!stopAsked()) return Answer::NO;
        std::cerr << "\n";
        return Answer::STOPPED;
    }
    // Yes in any of the program's languages, whichever it speaks now.
    const bool agreed = answer == "д" || answer == "Д" || answer == "да" || answer == "Да" || answer == "т" ||
                        answer == "Т" || answer == "так" || answer == "Так" || answer == "y" || answer == "Y" ||
                        answer == "yes";
    return agreed ? Answer::YES : Answer::NO;
}

constexpr CliEnding kEndUnchanged{"unchanged", kExitOk};

}  // namespace

std::optional<int> EndIfUnchanged(const WriteOffer& offer, const LineOptions& options, RunReport& report)
{
    const std::optional<std::string> folder = FolderOf(options.journal);
    if (!folder) return std::nullopt;
    const std::optional<std::string> device = ResolvePortName(options.line.port);
    const std::optional<std::string> writtenAt =
        SameListWrittenAt(ReadHistory(*folder), {options.line.port, device, options.line.ecr},
                          Sha256Hex(CommandListText(offer.commands)));
    if (!writtenAt) return std::nullopt;
    JsonResult& result = report.Result();
    result.line = options.line;
    result.device = device;
    result.answered = 0;
    result.total = offer.commands.size();
    const std::string text =
        Fill(Tr("ЭККА уже хранит этот логотип: последняя успешная запись в него (%1) была тем же списком команд. "
                "Ничего не записано."),
             {*writtenAt});
    std::cerr << text << "\n";
    return report.End(kEndUnchanged, text);
}

int RunWriteSession(WriteOffer offer, const LineOptions& options, RunReport& report)
{
    const std::size_t total = offer.commands.size();
    JsonResult& result = report.Result();
    result.line = options.line;
    result.device = ResolvePortName(options.line.port);
    result.answered = 0;
    result.total = total;
    switch (ConfirmZReport(options.yes, report)) {
        case Answer::YES:
            break;
        case Answer::STOPPED:
            std::cerr << Tr(strings::kWriteDeclined) << "\n";
            return report.End(kEndStopped, Tr(strings::kWriteDeclined));
        case Answer::NO:
            // The user's choice, not a mistake in the command: nothing was written.
            std::cerr << Tr(strings::kWriteDeclined) << "\n";
            return report.End(kEndDeclined, Tr(strings::kWriteDeclined));
        case Answer::CANNOT_ASK:
            result.hint = Tr(kConfirmWithYes);
            return report.End(kEndNotConfirmed, std::string(Tr(strings::kZReportWarning)) + "\n" + Tr(kNoTerminal));
    }

    // Ctrl+C stops the write as a cancel in the window does: after the pass under way, the port
    // released, no end sequence; one that came before the write began (during a picture's decode),
    // before anything is sent.
    WriteSession session;
    if (const std::optional<SessionOutcome> failed = session.Start(
            {std::move(offer), options.line, options.journal}, [&report] { return report.StopArrived(); })) {
        std::cerr << failed->text << "\n";
        result.hint = result.device ? WhatToCheck(*failed, SettingNames::OPTIONS) : Tr(texts::kPortsHint);
        if (!result.hint.empty()) std::cerr << result.hint << "\n";
        if (const std::string line = JournalLine(failed->journal, false); !line.empty()) std::cerr << line << "\n";
        result.journal = failed->journal;
        return report.End(OutcomeKey(failed->outcome), ShownAs(failed->outcome).exitCode, failed->text);
    }

    ProgressBar bar(total, std::cerr, IsTerminal(stderr));
    bar.Update(0);
    report.Progress(0, total);
    std::size_t shown = 0;
    std::optional<SessionOutcome> ended;
    while (!ended) {
        session.WaitForNews(shown, kStopPoll);
        const SessionNews news = session.TakeNews();
        ended = news.outcome;
        if (news.answered != shown) {
            shown = news.answered;
            bar.Update(shown);
            report.Progress(shown, total);
        }
        if (!ended && report.StopArrived()) session.Stop();  // the STOPPED outcome is in the news when it returns
    }
    bar.Finish();
    std::cerr << ended->text << "\n";
    result.hint = WhatToCheck(*ended, SettingNames::OPTIONS);
    for (const std::string& line :
         {result.hint, JournalLine(ended->journal, ended->outcome == WriteOutcome::SUCCEEDED)})
        if (!line.empty()) std::cerr << line << "\n";
    result.answered = ended->answered;
    result.journal = ended->journal;
    return report.End(OutcomeKey(ended->outcome), ShownAs(ended->outcome).exitCode, ended->text);
}

}  // namespace velior::cli
