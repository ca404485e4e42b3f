// The register search against the simulated register on a pseudo-terminal, timed from the start of
// the search to its outcome as a front end takes it. Budgets:
//   FoundAtTheChoice   the dialog's choice is right: one probe, under 0.6 s (the request is built as
//                      the dialog builds it, the listing of the ports present included);
//   OneAtAnySpeed      number 01 at each speed, the choice wrong: under 8 x 0.5 s plus 5 %;
//   StopToFreePort     Stop pressed at a point of a probe: under 0.6 s until the port opens again;
//   WholePortSearch    8 speeds x 100 numbers on one port, nobody answering: at most 800 x 0.5 s
//                      plus 2 %. It takes about 400 s and runs once; select it alone with
//                      --benchmark_filter=WholePortSearch.
// Only the pseudo-terminal of the simulated register is searched, never another port present.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "link/serial_port_ex.h"
#include "sim/simulated_register.h"
#include "write/register_search.h"

namespace {

using namespace velior;
using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;
using SteadyClock = std::chrono::steady_clock;

constexpr double kProbeSeconds = 0.5;

struct Register {
    explicit Register(const std::string& numbers, std::uint32_t speed = 0, bool silent = false)
        : simulated(sim::SimulatorOptions{*ParseEcrNumbers(numbers), {.silent = silent}, {}, speed})
    {
        if (!simulated.Start()) std::abort();
    }
    sim::SimulatedRegister simulated;
};

// The search on the register's port alone, most likely numbers first, every speed.
SearchRequest OnePort(const Register& on, std::optional<Probe> first)
{
    SearchRequest request;
    request.ports = {on.simulated.DevicePath()};
    request.numbers = MostLikelyNumbers();
    request.first = first;
    return request;
}

// Follows the search as a front end does until its outcome.
SearchOutcome AwaitOutcome(RegisterSearch& search, std::size_t& probes)
{
    std::size_t done = 0;
    for (;;) {
        search.WaitForNews(done, 1s);
        SearchNews news = search.TakeNews();
        done = news.progress.done;
        if (news.outcome) {
            probes = done;
            return *news.outcome;
        }
    }
}

void Report(benchmark::State& state, double seconds, double budget, std::size_t probes, const SearchOutcome& outcome)
{
    state.SetIterationTime(seconds);
    state.counters["total_s"] = seconds;
    state.counters["budget_s"] = budget;
    state.counters["probes"] = static_cast<double>(probes);
    state.counters["found"] = static_cast<double>(outcome.found.size());
    if (!outcome.found.empty()) state.counters["found_speed"] = outcome.found.front().line.speed;
}

void FoundAtTheChoice(benchmark::State& state)
{
    const Register at("03", 9600);
    setenv("VELIOR_COM1", at.simulated.DevicePath().c_str(), 1);
    for (auto _ : state) {
        RegisterSearch search;
        const auto start = SteadyClock::now();
        SearchRequest request = SearchFromChoice({"COM1", 9600, *EcrNumber::OfValue(3)});
        request.ports.resize(1);  // COM1 alone: the register's pseudo-terminal
        search.Start(request);
        std::size_t probes = 0;
        const SearchOutcome outcome = AwaitOutcome(search, probes);
        Report(state, Seconds(SteadyClock::now() - start).count(), 0.6, probes, outcome);
    }
    unsetenv("VELIOR_COM1");
}

void OneAtAnySpeed(benchmark::State& state)
{
    const auto speed = static_cast<std::uint32_t>(state.range(0));
    const Register at("01", speed);
    for (auto _ : state) {
        RegisterSearch search;
        const auto start = SteadyClock::now();
        // The dialog's choice is wrong: 05 at the first speed, then 01 speed by speed.
        search.Start(OnePort(at, Probe{kLineSpeeds[0], *EcrNumber::OfValue(5)}));
        std::size_t probes = 0;
        const SearchOutcome outcome = AwaitOutcome(search, probes);
        Report(state, Seconds(SteadyClock::now() - start).count(), 8 * kProbeSeconds * 1.05, probes, outcome);
    }
}

void StopToFreePort(benchmark::State& state)
{
    const auto intoProbe = std::chrono::milliseconds(state.range(0));
    const Register silent("01", 0, true);
    for (auto _ : state) {
        RegisterSearch search;
        search.Start(OnePort(silent, std::nullopt));
        search.WaitForNews(0, 2s);  // the first probe has ended: the second is under way
        std::this_thread::sleep_for(intoProbe);
        const auto pressed = SteadyClock::now();
        search.Stop();
        CSerialPortEx port;
        if (port.Open(silent.simulated.DevicePath(), 4800) != PORT_OPENED) std::abort();
        const double seconds = Seconds(SteadyClock::now() - pressed).count();
        const SearchNews news = search.TakeNews();
        state.SetIterationTime(seconds);
        state.counters["total_s"] = seconds;
        state.counters["budget_s"] = 0.6;
        state.counters["stopped"] = news.outcome && news.outcome->end == SearchEnd::STOPPED;
    }
}

void WholePortSearch(benchmark::State& state)
{
    const Register silent("01", 0, true);
    for (auto _ : state) {
        RegisterSearch search;
        const auto start = SteadyClock::now();
        search.Start(OnePort(silent, Probe{kLineSpeeds[0], EcrNumber()}));
        std::size_t probes = 0;
        const SearchOutcome outcome = AwaitOutcome(search, probes);
        Report(state, Seconds(SteadyClock::now() - start).count(), 800 * kProbeSeconds * 1.02, probes, outcome);
        state.counters["not_found"] = outcome.end == SearchEnd::NOT_FOUND;
    }
}

BENCHMARK(FoundAtTheChoice)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OneAtAnySpeed)
    ->ArgName("baud")
    ->Apply([](benchmark::internal::Benchmark* bench) {
        for (const std::uint32_t speed : kLineSpeeds) bench->Arg(speed);
    })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(StopToFreePort)
    ->ArgName("ms_into_probe")
    ->Arg(0)
    ->Arg(150)
    ->Arg(300)
    ->Arg(450)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WholePortSearch)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
