// A 200-command write into the simulated register, in each wake-up mode: the total time against its
// floor (the mandated pauses plus the register's reply time, measured here on the same line) and the
// writer's CPU use. The register runs in a child process so that the CPU figure is the writer's own.
// Budgets: total within 2 % of the floor; CPU under 2 % of one core.
// The same write at 4800 and 115200 bit/s into a register at line time (QS-480B: one wake-up), whose
// floor adds every byte's time on the wire both ways: within 2 % of it.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "sim/simulated_register.h"
#include "write/writer_thread.h"
#include "write_floor.h"

namespace {

using namespace velior;
using Seconds = std::chrono::duration<double>;

constexpr int kCommands = 200;

// The register in a child process; its device path comes back through a pipe.
class RegisterProcess {
public:
    explicit RegisterProcess(bool lineTime = false)
    {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        child = fork();
        if (child == 0) {
            close(fds[0]);
            sim::SimulatorOptions options;
            options.lineTime = lineTime;
            sim::SimulatedRegister simulator(options);
            if (!simulator.Start()) _exit(1);
            const std::string path = simulator.DevicePath() + "\n";
            if (write(fds[1], path.data(), path.size()) < 0) _exit(1);
            pause();  // until the parent's SIGTERM
            _exit(0);
        }
        close(fds[1]);
        char buffer[256] = {};
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (got <= 1) std::abort();
        path.assign(buffer, static_cast<std::size_t>(got - 1));
    }
    ~RegisterProcess()
    {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }

    std::string path;

private:
    pid_t child;
};

bool OpenLink(CCashRegister& link, const std::string& path, std::uint32_t baudRate = 115200)
{
    link.timer = std::make_unique<Deadline>(Clock::Steady());
    return link.port.Open(path, baudRate) == PORT_OPENED;
}

class Completion final : public WriterProgress {
public:
    void OnStep() override {}
    void OnCompleted(const WriteResult& result) override
    {
        std::lock_guard lock(mutex);
        answered = result.answered;
        done = true;
        changed.notify_one();
    }
    void Wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::size_t answered = 0;
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void WriteOfTwoHundredCommands(benchmark::State& state)
{
    const int wakeUpMode = static_cast<int>(state.range(0));
    RegisterProcess registerProcess;
    const bench::ReplyTimes replies = bench::MeasureReplyTimes(registerProcess.path);
    const std::vector<std::string> commands = bench::LogoCommands(kCommands);

    for (auto _ : state) {
        CCashRegister link;
        if (!OpenLink(link, registerProcess.path)) std::abort();
        Completion completion;
        WakeUpFlag flag;  // a fresh run: in mode 1 the first command is woken
        const double cpuBefore = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const WakeUp wakeUp = wakeUpMode == 0 ? WakeUp::EVERY_COMMAND : WakeUp::ONCE_PER_RUN;
        CWriterThread writer({commands, EcrNumber(), wakeUp}, link, completion, Clock::Steady(), flag);
        writer.Start();
        completion.Wait();
        const auto total = std::chrono::steady_clock::now() - start;
        writer.Join();
        const double cpu = CpuSeconds() - cpuBefore;

        const Clock::Duration floor = bench::WriteFloor(commands.size(), wakeUpMode, replies);
        const double totalSeconds = Seconds(total).count();
        const double floorSeconds = Seconds(floor).count();
        state.SetIterationTime(totalSeconds);
        state.counters["answered"] = static_cast<double>(completion.answered);
        state.counters["floor_s"] = floorSeconds;
        state.counters["total_s"] = totalSeconds;
        state.counters["over_floor_%"] = (totalSeconds / floorSeconds - 1.0) * 100.0;
        state.counters["cpu_%_of_core"] = cpu / totalSeconds * 100.0;
        state.counters["reply_wake_ms"] = Seconds(replies.wakeUp).count() * 1000;
        state.counters["reply_cmd_ms"] = Seconds(replies.command).count() * 1000;
    }
}

void WriteAtLineTime(benchmark::State& state)
{
    const auto baudRate = static_cast<std::uint32_t>(state.range(0));
    constexpr int kWakeOnce = 1;
    // The register's own reply time, without the wire, on a register as fast as the pseudo-terminal.
    const bench::ReplyTimes replies = bench::MeasureReplyTimes(RegisterProcess().path);
    RegisterProcess registerProcess(true);
    const std::vector<std::string> commands = bench::LogoCommands(kCommands);

    for (auto _ : state) {
        CCashRegister link;
        if (!OpenLink(link, registerProcess.path, baudRate)) std::abort();
        Completion completion;
        WakeUpFlag flag;
        const auto start = std::chrono::steady_clock::now();
        CWriterThread writer({commands, EcrNumber(), WakeUp::ONCE_PER_RUN}, link, completion, Clock::Steady(), flag);
        writer.Start();
        completion.Wait();
        const auto total = std::chrono::steady_clock::now() - start;
        writer.Join();

        const Clock::Duration wire = bench::WireTimeOfWrite(commands, baudRate);
        const Clock::Duration floor = bench::WriteFloor(commands.size(), kWakeOnce, replies) + wire;
        const double totalSeconds = Seconds(total).count();
        const double floorSeconds = Seconds(floor).count();
        state.SetIterationTime(totalSeconds);
        state.counters["answered"] = static_cast<double>(completion.answered);
        state.counters["wire_s"] = Seconds(wire).count();
        state.counters["floor_s"] = floorSeconds;
        state.counters["total_s"] = totalSeconds;
        state.counters["over_floor_%"] = (totalSeconds / floorSeconds - 1.0) * 100.0;
    }
}

BENCHMARK(WriteAtLineTime)
    ->ArgName("baud")
    ->Arg(4800)
    ->Arg(115200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(WriteOfTwoHundredCommands)
    ->ArgName("wake_up_mode")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
