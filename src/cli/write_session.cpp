#include "cli/write_session.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/progress_bar.h"
#include "link/cash_register.h"
#include "link/open_failure_text.h"
#include "platform/port_names.h"
#include "res/strings.h"
#include "write/writer_thread.h"

namespace velior::cli {
namespace {

// The same patience as the write dialog: the write stops when no command is answered for this long.
constexpr std::chrono::milliseconds kAnswerTimeout{3000};
const std::vector<long> kSpeeds{4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000};

// Hands the writer's reports over to the waiting main thread.
class ReportQueue final : public WriterProgress {
public:
    void OnStep() override
    {
        std::lock_guard lock(mutex);
        ++steps;
        changed.notify_one();
    }
    void OnCompleted(const WriteResult& writeResult) override
    {
        std::lock_guard lock(mutex);
        completed = true;
        result = writeResult;
        changed.notify_one();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t steps = 0;
    bool completed = false;
    WriteResult result;
};

// The Z-report question; false when refused. Without a terminal and without --yes it cannot be asked.
bool ConfirmZReport(bool yes)
{
    if (yes) return true;
    if (isatty(STDIN_FILENO) == 0) {
        std::cerr << strings::kZReportWarning << "\n"
                  << "Нет терминала, чтобы задать вопрос: подтвердите параметром --yes.\n";
        return false;
    }
    std::cerr << strings::kZReportWarning << "\n" << strings::kZReportQuestion << " [д/Н] " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return answer == "д" || answer == "Д" || answer == "да" || answer == "Да" || answer == "y" || answer == "Y" ||
           answer == "yes";
}

}  // namespace

void AddLineOptions(Options& options)
{
    options.AddValue("port", "PORT", "порт: COM1..COM99 или путь к устройству (обязателен)");
    options.AddValue("speed", "BAUD", "скорость: 4800 (по умолчанию), 9600, 14400, 19200, 38400, 57600, 115200, 128000");
    options.AddValue("ecr", "NN", "номер ЭККА, две цифры от 00 до 99 (по умолчанию 01)");
    options.AddFlag("yes", "не спрашивать о Z-отчете (он уже сделан)");
}

LineSettings ReadLineOptions(const Options& options)
{
    LineSettings settings;
    settings.port = options.Required("port");
    if (settings.port.empty()) throw UsageError("пустое значение --port");
    settings.speed = static_cast<std::uint32_t>(options.OneOf("speed", kSpeeds, 4800));
    if (auto ecr = options.Value("ecr")) {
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
    if (!ConfirmZReport(settings.yes)) return kExitUsage;

    CCashRegister link;
    link.timer = std::make_unique<Deadline>(Clock::Steady());
    const int opened = link.port.Open(settings.port, settings.speed);
    if (opened != PORT_OPENED) {
        std::cerr << DescribeOpenFailure(settings.port, opened, link.port.LastError()) << "\n";
        if (!ResolvePortName(settings.port)) std::cerr << texts::kPortsHint << "\n";
        return kExitPort;
    }

    ReportQueue reports;
    ProgressBar bar(commands.size(), stderr);
    CWriterThread writer({commands, settings.ecr[0], settings.ecr[1], wakeUpMode}, link, reports);
    writer.Start();
    bar.Update(0);

    std::unique_lock lock(reports.mutex);
    std::size_t seen = 0;
    while (!reports.completed) {
        const bool stepped = reports.changed.wait_for(lock, kAnswerTimeout,
                                                      [&] { return reports.steps != seen || reports.completed; });
        if (!stepped) {
            lock.unlock();
            bar.Finish();
            std::cerr << strings::kWriteTimedOut << "\n";
            if (seen == 0) std::cerr << texts::kFirstCommandHint << "\n";
            writer.RequestStop();
            writer.Join();
            return kExitIncomplete;
        }
        if (reports.steps != seen) {
            seen = reports.steps;
            bar.Update(seen);
        }
    }
    const WriteResult result = reports.result;
    lock.unlock();
    writer.Join();
    bar.Finish();

    std::cerr << OutcomeText(result) << "\n";
    return OutcomeOf(result) == WriteOutcome::SUCCEEDED ? kExitOk : kExitIncomplete;
}

}  // namespace velior::cli
