// A 200-command write by velior-cli.exe under Wine into the simulated register, on a
// pseudo-terminal that Wine knows as a COM port, in each wake-up mode, and the QS-480B's write (one
// wake-up) at 4800 bit/s into a register at line time: the whole command, from the start of wine64
// to its end, against the write's floor (write_floor.h: the register's reply times measured from
// this side; at line time every byte's time on the wire both ways added). scripts/bench.sh prepares
// the Wine prefix and names everything through the environment: VELIOR_WINE_CLI (velior-cli.exe),
// VELIOR_WINE_PORT (COMn), VELIOR_WINE_LINK (the link Wine's COMn is), VELIOR_MODEM_LINES,
// VELIOR_WINE64.
// Budget: within 3 % of the floor. Wine's start, the process's start and the writer's own cost
// are all in the figure; beside it, the write alone as the register saw it (from its first wake-up
// to the end sequence).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "measure.h"
#include "sim/simulated_register.h"
#include "wine_bench.h"
#include "write_floor.h"

namespace {

using namespace velior;
using Seconds = std::chrono::duration<double>;

constexpr int kCommands = 200;
constexpr double kBudgetPercent = 3;

// When the register saw a write begin (a wake-up or a command frame) and end (the end sequence).
class WriteWatch {
public:
    explicit WriteWatch(const sim::SimulatedRegister& simulator)
    {
        const sim::SimulatorSnapshot before = simulator.Snapshot();
        watcher = std::thread([this, &simulator, before] {
            if (!WaitFor(simulator, [&](const sim::SimulatorSnapshot& now) {
                    return now.wakeUps + now.frames > before.wakeUps + before.frames;
                }))
                return;
            began = std::chrono::steady_clock::now();
            if (!WaitFor(simulator,
                         [&](const sim::SimulatorSnapshot& now) { return now.writesEnded > before.writesEnded; }))
                return;
            ended = std::chrono::steady_clock::now();
        });
    }
    ~WriteWatch() { Stop(); }

    // The write's length in seconds; 0 when it was not seen whole.
    double Stop()
    {
        stopped = true;
        if (watcher.joinable()) watcher.join();
        return ended > began ? Seconds(ended - began).count() : 0;
    }

private:
    template <typename Done>
    bool WaitFor(const sim::SimulatedRegister& simulator, Done done)
    {
        while (!stopped) {
            if (simulator.WaitUntil(done, std::chrono::milliseconds(50))) return true;
        }
        return false;
    }

    std::atomic<bool> stopped{false};
    std::chrono::steady_clock::time_point began{}, ended{};
    std::thread watcher;
};

// One way of writing: the wake-up mode, the line's speed, and whether the register takes the line's
// time for each byte.
struct WriteWay {
    int wakeUpMode = 0;
    std::uint32_t baudRate = 115200;
    bool lineTime = false;
};

void RunUnderWine(benchmark::State& state, const WriteWay& way)
{
    std::string why;
    const std::optional<bench::WineBench> wine = bench::ReadWineBench("VELIOR_WINE_CLI", why);
    if (!wine) {
        state.SkipWithError(why.c_str());
        return;
    }

    sim::SimulatorOptions options;
    options.lineTime = way.lineTime;
    sim::SimulatedRegister simulator(options);
    if (!simulator.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::error_code error;
    std::filesystem::remove(wine->link, error);
    std::filesystem::create_symlink(simulator.DevicePath(), wine->link, error);
    if (error) {
        state.SkipWithError("the link to the register could not be made");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velior-cli-wine-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path commandFile = folder / "commands.txt";
    const std::vector<std::string> commands = bench::LogoCommands(kCommands);
    {
        std::ofstream out(commandFile);
        for (const std::string& command : commands) out << command << "\n";
    }
    std::vector<std::string> argv{wine->wine, wine->program, "send",   bench::WinePath(commandFile), "--port",
                                  wine->port, "--speed",     std::to_string(way.baudRate),           "--yes"};
    if (way.wakeUpMode == 1) argv.push_back("--wake-once");
    setenv("LD_PRELOAD", wine->modemLines.c_str(), 1);  // for the children only: read when a program starts

    for (auto _ : state) {
        const int writesBefore = simulator.Snapshot().writesEnded;
        WriteWatch watch(simulator);
        const bench::ProgramRun run = bench::RunTimedProgram(argv, "/dev/null", (folder / "progress.txt").c_str());
        simulator.WaitForWrites(writesBefore + 1, std::chrono::seconds(2));
        const double writeSeconds = watch.Stop();
        const auto received = simulator.Snapshot().last;
        if (run.status != 0 || !received || received->commandsAnswered != kCommands) {
            state.SkipWithError("velior-cli.exe send did not write every command");
            break;
        }
        // Measured after Wine's write: our Linux line leaves the pseudo-terminal at a speed set
        // through termios2, which Wine's GetCommState cannot read (it then refuses the port). At
        // line time the register's own reply time comes from one without it, and the bytes' time
        // on the wire joins the floor.
        bench::ReplyTimes replies;
        Seconds wire{0};
        if (way.lineTime) {
            sim::SimulatedRegister plain;
            if (!plain.Start()) std::abort();
            replies = bench::MeasureReplyTimes(plain.DevicePath());
            wire = bench::WireTimeOfWrite(commands, way.baudRate);
        } else {
            replies = bench::MeasureReplyTimes(simulator.DevicePath());
        }
        const double totalSeconds = run.wallMs / 1000;
        const double floorSeconds = (Seconds(bench::WriteFloor(kCommands, way.wakeUpMode, replies)) + wire).count();
        state.SetIterationTime(totalSeconds);
        state.counters["floor_s"] = floorSeconds;
        if (way.lineTime) state.counters["wire_s"] = wire.count();
        state.counters["total_s"] = totalSeconds;
        state.counters["over_floor_%"] = (totalSeconds / floorSeconds - 1.0) * 100.0;
        state.counters["write_s"] = writeSeconds;
        state.counters["write_over_floor_%"] = (writeSeconds / floorSeconds - 1.0) * 100.0;
        state.counters["budget_%"] = kBudgetPercent;
        state.counters["reply_wake_ms"] = Seconds(replies.wakeUp).count() * 1000;
        state.counters["reply_cmd_ms"] = Seconds(replies.command).count() * 1000;
    }
    unsetenv("LD_PRELOAD");
    std::filesystem::remove(wine->link, error);
    std::filesystem::remove_all(folder, error);
}

void BM_CliWriteUnderWine(benchmark::State& state)
{
    RunUnderWine(state, {.wakeUpMode = static_cast<int>(state.range(0))});
}

// The QS-480B's way (one wake-up) into a register at line time: the bytes take a cable's time.
void BM_CliWriteUnderWineAtLineTime(benchmark::State& state)
{
    RunUnderWine(state, {.wakeUpMode = 1, .baudRate = static_cast<std::uint32_t>(state.range(0)), .lineTime = true});
}

BENCHMARK(BM_CliWriteUnderWine)
    ->ArgName("wake_up_mode")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_CliWriteUnderWineAtLineTime)
    ->ArgName("baud")
    ->Arg(4800)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
