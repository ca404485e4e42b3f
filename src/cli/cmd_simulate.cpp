// velior-cli simulate: a simulated register on a pseudo-terminal, to try and test writes without
// hardware. The device path is the first line on stdout; every write that ends is printed as text
// art with a summary line and, with --save, saved as a picture. Runs until SIGINT or SIGTERM, or
// with --once until one write has ended.
//
// The register serves on a thread of its own and only hands each ended write over; this thread
// saves it and prints it, through outputs that never block, so that the register keeps answering
// and Ctrl+C keeps working whatever the console does (a pipe nobody reads, a terminal on hold).

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>

#include "cli/cmd_simulate_console.h"

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/line_options.h"
#include "cli/options.h"
#include "cli/run_report.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/dots_file.h"
#include "platform/device_link.h"
#include "platform/system_error_text.h"
#include "sim/simulated_register.h"

namespace velior::cli {
namespace {

constexpr int kMaxCommandNumber = 1'000'000;
constexpr int kMaxDelayMs = 60'000;
// How often the main thread looks for a stop signal while it waits for the register.
constexpr std::chrono::milliseconds kSignalPoll{20};

// --ecr: one number, or several separated by commas, each of two digits as every --ecr takes it.
std::vector<EcrNumber> EcrNumbers(const Options& options)
{
    const std::optional<std::string> given = options.Value("ecr");
    if (!given) return {EcrNumber()};
    std::optional<std::vector<EcrNumber>> numbers = ParseEcrNumbers(*given);
    if (!numbers)
        throw UsageError(Fill(Tr("номер ЭККА (--ecr) должен состоять из двух цифр от 00 до 99, несколько номеров - через "
                                 "запятую, а не «%1»"),
                              {*given}));
    return *numbers;
}

constexpr char kNoLogoCame[] = N_("Конец записи без команд (так заканчивает поиск ЭККА): логотип не получен.");

// Saves the logo at path; says how it went on err. False when it could not be saved.
bool SaveLogo(const sim::SimulatedLogo& logo, const std::string& path, ConsoleOutput& err)
{
    if (logo.Height() == 0) {
        err.Add(Fill(Tr("Не удалось сохранить логотип в %1: в логотипе нет ни одной строки"), {path}) + "\n");
        return false;
    }
    std::string error;
    if (!SaveDots(path, logo.Width(), logo.Height(), [&logo](int x, int y) { return logo.Dot(x, y); }, &error)) {
        err.Add(error + "\n");
        return false;
    }
    err.Add(Fill(Tr("Логотип сохранён в %1"), {path}) + "\n");
    return true;
}

int Run(const Args& args, RunReport& runReport)
{
    Options options(
        "velior-cli simulate [--ecr NN[,NN...]] [--speed BAUD] [--line-time] [--link PATH] [--save FILE] [--once] [--silent] [--nak-on K] "
        "[--no-answer K] [--dribble] [--delay MS] [--join-ack] [--hang-up-after K]",
        Tr("Симулятор ЭККА: открывает псевдотерминал, печатает путь к нему первой строкой и отвечает "
           "как ЭККА. Каждую законченную запись показывает рисунком из блоков (знак - две на две "
           "точки, █ - все четыре чёрные) и итоговой строкой. Работает до Ctrl+C (SIGINT или SIGTERM) "
           "или, с --once, до конца одной записи. "
           "Команды K считаются по кадрам команд с 1; пробуждения не считаются."));
    options.AddValue("ecr", "NN", Tr("номер ЭККА, 00-99 (по умолчанию 01); несколько номеров через запятую - "
                                     "несколько ЭККА на одной линии"));
    options.AddValue("speed", "BAUD", Tr("отвечать, только когда линия настроена на эту скорость "
                                         "(по умолчанию - на любой)"));
    options.AddFlag("line-time", Tr("передавать байты со скоростью линии в обе стороны (10 бит на байт), "
                                    "как по кабелю"));
    options.AddValue("link", "PATH", Tr("создать символическую ссылку на устройство (удаляется при выходе)"));
    options.AddValue("save", "FILE", Tr("сохранять принятый логотип в файл .png, .bmp или .pbm"));
    options.AddFlag("once", Tr("завершиться после первой законченной записи"));
    options.AddFlag("silent", Tr("не отвечать ни на что"));
    options.AddValue("nak-on", "K", Tr("ответить NAK на команду с этим номером"));
    options.AddValue("no-answer", "K", Tr("оставить без ответа команду с этим номером"));
    options.AddFlag("dribble", Tr("передавать ответы по одному байту"));
    options.AddValue("delay", "MS", Tr("задерживать каждый ответ на столько миллисекунд (0-60000)"));
    options.AddFlag("join-ack", Tr("передавать ACK и ответ одной записью, а не ACK отдельно"));
    options.AddValue("hang-up-after", "K", Tr("закрыть порт после команды с этим номером"));
    if (!options.Parse(args, runReport)) return kExitOk;

    sim::SimulatorOptions simOptions;
    simOptions.ecrNumbers = EcrNumbers(options);
    simOptions.speed = ReadLineSpeed(options, 0);
    simOptions.lineTime = options.Flag("line-time");
    sim::FaultOptions& faults = simOptions.faults;
    faults.silent = options.Flag("silent");
    faults.nakOn = options.Int("nak-on", 1, kMaxCommandNumber, 0);
    faults.noAnswer = options.Int("no-answer", 1, kMaxCommandNumber, 0);
    faults.dribble = options.Flag("dribble");
    faults.delay = std::chrono::milliseconds(options.Int("delay", 0, kMaxDelayMs, 0));
    faults.joinAck = options.Flag("join-ack");
    faults.hangUpAfter = options.Int("hang-up-after", 1, kMaxCommandNumber, 0);
    const bool once = options.Flag("once");

    const std::optional<std::string> savePath = options.Value("save");
    if (savePath && !HasDotsFileExtension(*savePath))
        throw UsageError(Fill(Tr("файл --save должен оканчиваться на .png, .bmp или .pbm, а не «%1»"), {*savePath}));

    // The serving thread only queues what ended; all the rest happens on this thread.
    std::mutex endedMutex;
    std::deque<sim::ReceivedWrite> ended;
    simOptions.onWriteEnded = [&](const sim::ReceivedWrite& write) {
        std::lock_guard lock(endedMutex);
        ended.push_back(write);
    };
    ConsoleOutput out(STDOUT_FILENO);
    ConsoleOutput err(STDERR_FILENO);
    bool saveFailed = false;
    const auto report = [&] {
        std::deque<sim::ReceivedWrite> writes;
        {
            std::lock_guard lock(endedMutex);
            writes.swap(ended);
        }
        for (const sim::ReceivedWrite& write : writes) {
            // The end sequence alone, as a search leaves a register it found: nothing to print or save.
            if (write.commands.empty()) {
                out.Add(std::string(Tr(kNoLogoCame)) + "\n");
                continue;
            }
            if (savePath && !SaveLogo(write.logo, *savePath, err)) saveFailed = true;
            out.Add(sim::RenderTextArt(write.logo) + sim::DescribeWrite(write) + "\n");
        }
    };

    // Ctrl+C is taken as a request (main takes them before any thread starts). A reader that stops
    // reading stdout must not end the register.
    std::signal(SIGPIPE, SIG_IGN);

    sim::SimulatedRegister simulator(simOptions);
    if (!simulator.Start()) {
        std::cerr << "velior-cli simulate: "
                  << Fill(Tr("не удалось создать псевдотерминал: %1"), {SystemErrorText(simulator.StartError())}) << "\n";
        return kExitPort;
    }
    std::optional<DeviceLink> link;
    if (const auto linkPath = options.Value("link")) {
        link.emplace(*linkPath, simulator.DevicePath());
        if (link->Made() == DeviceLink::State::OCCUPIED)
            throw UsageError(Fill(Tr("«%1» уже существует и не является ссылкой симулятора на псевдотерминал; не заменяю"), {*linkPath}));
        if (link->Made() == DeviceLink::State::FAILED)
            throw UsageError(Fill(Tr("не удалось создать ссылку «%1»: %2"), {*linkPath, SystemErrorText(link->Error())}));
    }

    std::cout << simulator.DevicePath() << std::endl;
    const std::string numbers = EcrNumbersText(simOptions.ecrNumbers);
    const std::string speed = simOptions.speed != 0 ? Fill(Tr(" (%1 бит/с)"), {std::to_string(simOptions.speed)}) : "";
    const std::string device = simulator.DevicePath() + (link ? Fill(Tr(" (ссылка %1)"), {*options.Value("link")}) : "");
    std::cerr << Fill(Tr("Симулятор ЭККА № %1%2 ждёт на %3. Выход: Ctrl+C."), {numbers, speed, device}) << "\n";

    bool stopped = false;
    while (true) {
        const bool done =
            simulator.WaitUntil([&](const sim::SimulatorSnapshot& s) { return once && s.writesEnded >= 1; },
                                kSignalPoll);
        report();
        out.Flush();
        err.Flush();
        if (done) break;
        if (!simulator.Serving()) {
            if (simulator.Snapshot().hungUp)
                err.Add(Fill(Tr("Симулятор закрыл порт после команды %1."), {std::to_string(faults.hangUpAfter)}) + "\n");
            else
                err.Add(std::string(Tr("Псевдотерминал симулятора закрылся.")) + "\n");
            break;
        }
        if (runReport.StopArrived()) {
            stopped = true;
            break;
        }
    }
    simulator.Stop();  // the write-ended hand-over under way, if any, has been made
    report();
    out.Flush();
    err.Flush();
    // What is left goes as the reader takes it; Ctrl+C (or SIGTERM) gives it up.
    while (!stopped && !(out.Empty() && err.Empty())) {
        out.Flush(kSignalPoll);
        err.Flush(kSignalPoll);
        stopped = runReport.StopArrived();
    }
    return saveFailed ? kExitIncomplete : kExitOk;
}

const CommandRegistration kSimulate({"simulate", N_("симулятор ЭККА на псевдотерминале"), Run, 50});

}  // namespace
}  // namespace velior::cli
