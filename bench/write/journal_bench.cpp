// The journal's cost to a write. Budget: under 0.5 % of the write's time.
//
// JournalPerExchange: what the journal costs for each exchange, in CPU time of the whole process
// (the link's thread copying the exchange into the queue, and the journal's own thread making the
// text and writing it to a file in the real journal folder), set against the shortest pass a write
// makes: the 100 ms pause before a command once the register is woken (QS-480B), plus its exchange.
// OnExchangeOnLinkThread: what the link's thread alone spends in OnExchange, the only part that
// stands in the write's way.
// WriteWithAndWithoutJournal: 200 commands into the simulated register (QS-480B, 115200 bit/s)
// through the write session, with the journal and with --no-journal's choice: the whole write's
// time either way.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "sim/simulated_register.h"
#include "write/journal.h"
#include "write/write_session.h"
#include "write_floor.h"

namespace {

using namespace velior;
using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr int kCommands = 200;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The journal folder of the benchmark: a fresh temporary one, never the user's.
class BenchStateHome {
public:
    BenchStateHome() : path(std::filesystem::temp_directory_path() / ("velior-journal-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        setenv("XDG_STATE_HOME", path.c_str(), 1);
    }
    ~BenchStateHome() { std::filesystem::remove_all(path); }

private:
    std::filesystem::path path;
};

// One row command's exchange as a write makes it: a 24-byte row in decimal, the register's reply.
struct RowExchange {
    Bytes sent = BuildCommandFrame(bench::LogoCommands(2)[1]);
    Bytes reply{kACK, kLF, '0', kCR, 0xA0, 0x09};
    ExchangeRecord Record() const { return {ExchangeKind::COMMAND, sent, reply, 14, LINK_REPLY}; }
};

void JournalPerExchange(benchmark::State& state)
{
    BenchStateHome home;
    const RowExchange exchange;
    constexpr int kExchanges = 10000;
    for (auto _ : state) {
        const double cpuBefore = CpuSeconds();
        {
            CJournal journal({}, "журнал", "", Clock::Steady());
            for (int i = 0; i < kExchanges; ++i) journal.OnExchange(exchange.Record());
            journal.Finish("SUCCEEDED", "", std::nullopt);
        }  // everything written and the thread ended
        const double perExchange = (CpuSeconds() - cpuBefore) / kExchanges;
        const double shortestPass = Seconds(kCommandPause).count();
        state.counters["cpu_us_per_exchange"] = perExchange * 1e6;
        state.counters["share_of_shortest_pass_%"] = perExchange / shortestPass * 100.0;
    }
}

void OnExchangeOnLinkThread(benchmark::State& state)
{
    BenchStateHome home;
    const RowExchange exchange;
    CJournal journal({}, "журнал", "", Clock::Steady());
    for (auto _ : state) journal.OnExchange(exchange.Record());
    journal.Finish("SUCCEEDED", "", std::nullopt);
}

void WriteWithAndWithoutJournal(benchmark::State& state)
{
    const bool journaled = state.range(0) != 0;
    BenchStateHome home;
    sim::SimulatedRegister simulated(sim::SimulatorOptions{});
    if (!simulated.Start()) std::abort();
    const std::vector<std::string> commands = bench::LogoCommands(kCommands);
    for (auto _ : state) {
        WakeUpFlag flag;
        WriteSession session({&Clock::Steady(), &flag, kAnswerTimeout});
        JournalChoice choice;
        if (!journaled) choice.where = JournalChoice::Where::NONE;
        const auto start = std::chrono::steady_clock::now();
        if (session.Start({{commands, WakeUp::ONCE_PER_RUN, EcrModel::QS480B, LogoPlacement::BETWEEN_RECEIPTS, {}},
                           {simulated.DevicePath(), 115200, {}},
                           choice}))
            std::abort();
        std::optional<SessionOutcome> ended;
        while (!ended) {
            session.WaitForNews(0, 50ms);
            ended = session.TakeNews().outcome;
        }
        const double total = Seconds(std::chrono::steady_clock::now() - start).count();
        if (ended->outcome != WriteOutcome::SUCCEEDED || ended->journal.file.has_value() != journaled) std::abort();
        state.SetIterationTime(total);
        state.counters["total_s"] = total;
    }
}

BENCHMARK(JournalPerExchange)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(OnExchangeOnLinkThread)->Unit(benchmark::kNanosecond);
BENCHMARK(WriteWithAndWithoutJournal)
    ->ArgName("journal")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
