// The simulated register's answer time over a real pseudo-terminal, seen from a raw host: from the
// host's write of a sequence to its read of the whole answer. It must stay well under 1 ms, so the
// register never dominates a write's time; and the byte-fed protocol's cost for a whole write.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "sim/simulated_register.h"

namespace {

using namespace velior;
using namespace velior::sim;

std::string Row(int row)
{
    std::string text = "W136;" + std::to_string(row) + ";";
    for (int i = 0; i < 24; ++i) text += std::to_string((row * 7 + i) % 256) + ";";
    return text;
}

int OpenHost(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (fd < 0 || ::tcgetattr(fd, &raw) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

// Reads until count bytes came, each read as soon as anything arrives, as the link's exchange does.
void ReadAnswer(int fd, std::size_t count, benchmark::State& state)
{
    std::uint8_t buffer[64];
    std::size_t got = 0;
    while (got < count) {
        pollfd probe{fd, POLLIN, 0};
        if (::poll(&probe, 1, 1000) != 1) {
            state.SkipWithError("no answer within 1 s");
            return;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            state.SkipWithError("read failed");
            return;
        }
        got += static_cast<std::size_t>(n);
    }
}

void Answer(benchmark::State& state, const Bytes& request, std::size_t answerLength)
{
    SimulatedRegister simulator;
    if (!simulator.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const int host = OpenHost(simulator.DevicePath());
    for (auto _ : state) {
        if (::write(host, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
            state.SkipWithError("write failed");
            break;
        }
        ReadAnswer(host, answerLength, state);
    }
    ::close(host);
}

// Budget: well under 1 ms. The wake-up answer is one write.
void BM_WakeUpAnswer(benchmark::State& state)
{
    Answer(state, {kDC1, kDC1, '0', '1'}, 6);
}
BENCHMARK(BM_WakeUpAnswer)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Budget: well under 1 ms. A lone ACK, then the reply once the host has read the ACK.
void BM_CommandAnswer(benchmark::State& state)
{
    Answer(state, BuildCommandFrame(Row(1)), 1 + 5);
}
BENCHMARK(BM_CommandAnswer)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The protocol alone over a whole write of 200 rows, wake-ups before every command.
void BM_ProtocolWholeWrite(benchmark::State& state)
{
    Bytes write;
    const Bytes wakeUp{kDC1, kDC1, '0', '1'};
    auto add = [&](const Bytes& bytes) { write.insert(write.end(), bytes.begin(), bytes.end()); };
    add(wakeUp);
    add(BuildCommandFrame("W5;1;1;200;;;;;;;"));
    for (int row = 1; row <= 200; ++row) {
        add(wakeUp);
        add(BuildCommandFrame(Row(row)));
    }
    add({kDC3, kDC3, kDC3});
    for (auto _ : state) {
        RegisterProtocol protocol({EcrNumber()}, {});
        benchmark::DoNotOptimize(protocol.Feed(write.data(), write.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(write.size()));
}
BENCHMARK(BM_ProtocolWholeWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
