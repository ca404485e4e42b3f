// The exchange over a real pseudo-terminal, a peer thread playing the register.
// Budgets: the exchange returns within 2 ms (median) of the peer's last reply byte; an exchange that
// waits its whole 500 ms for nothing uses under 5 % of one core.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "link/cash_register.h"

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kCommand = "W136;1;255;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;255;";

// The master side of a pseudo-terminal; on its own thread it reads everything the host sends and,
// when answering, replies to each command frame.
class Peer {
public:
    explicit Peer(bool answer) : answer(answer)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
            std::perror("pseudo-terminal");
            std::abort();
        }
        path = name;
    }

    ~Peer()
    {
        Stop();
        close(master);
    }

    void Start()
    {
        thread = std::thread([this] { Serve(); });
    }

    void Stop()
    {
        stop.store(true);
        if (thread.joinable()) thread.join();
    }

    const std::string& Path() const { return path; }
    Steady::time_point LastReplyStart() const { return lastReply.load(); }
    std::size_t Received() const { return received.load(); }

private:
    void Serve()
    {
        const Bytes frame = BuildCommandFrame(kCommand);
        const Bytes reply = BuildCommandFrame("0");
        Bytes seen;
        while (!stop.load()) {
            pollfd request{master, POLLIN, 0};
            if (poll(&request, 1, 10) <= 0) continue;
            std::uint8_t buffer[4096];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) continue;
            received += static_cast<std::size_t>(got);
            if (!answer) continue;
            seen.insert(seen.end(), buffer, buffer + got);
            if (std::search(seen.begin(), seen.end(), frame.begin(), frame.end()) == seen.end()) {
                if (seen.size() > 4 * frame.size())
                    seen.erase(seen.begin(), seen.end() - static_cast<long>(frame.size()));
                continue;
            }
            seen.clear();
            // Taken just before the write, so the figure includes the write itself.
            lastReply.store(Steady::now());
            if (write(master, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) std::abort();
        }
    }

    bool answer;
    int master = -1;
    std::string path;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<Steady::time_point> lastReply{};
    std::atomic<std::size_t> received{0};
};

void OpenLink(CCashRegister& link, const Peer& peer)
{
    link.timer = std::make_unique<velior::Deadline>(velior::Clock::Steady());
    if (link.port.Open(peer.Path(), 115200) != PORT_OPENED) {
        std::fprintf(stderr, "open %s: %s\n", peer.Path().c_str(), link.port.LastError().message().c_str());
        std::abort();
    }
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Time from the moment the peer writes the reply's last byte to the return of SendCommand.
void BM_ReplyToReturn(benchmark::State& state)
{
    Peer peer(true);
    CCashRegister link;
    OpenLink(link, peer);
    peer.Start();
    std::vector<double> latencies;
    for (auto _ : state) {
        Bytes reply;
        std::uint8_t status = 0;
        const int result = link.SendCommand(kCommand, reply, status);
        const Steady::time_point returned = Steady::now();
        if (result != LINK_REPLY) {
            state.SkipWithError("the exchange got no reply");
            break;
        }
        const std::chrono::duration<double> latency = returned - peer.LastReplyStart();
        latencies.push_back(latency.count());
        state.SetIterationTime(latency.count());
    }
    peer.Stop();
    state.counters["median_ms"] = Percentile(latencies, 0.5) * 1e3;
    state.counters["p90_ms"] = Percentile(latencies, 0.9) * 1e3;
    state.counters["max_ms"] = Percentile(latencies, 1.0) * 1e3;
    state.counters["budget_median_ms"] = 2;
}
BENCHMARK(BM_ReplyToReturn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// CPU time of an exchange that waits its whole deadline: polls of 1 ms, an ACK on every pass.
void BM_SilentExchangeCpu(benchmark::State& state)
{
    Peer peer(false);
    CCashRegister link;
    OpenLink(link, peer);
    peer.Start();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        Bytes reply;
        std::uint8_t status = 0;
        const double cpuBefore = ThreadCpuSeconds();
        const Steady::time_point before = Steady::now();
        const int result = link.SendCommand(kCommand, reply, status);
        wall += std::chrono::duration<double>(Steady::now() - before).count();
        cpu += ThreadCpuSeconds() - cpuBefore;
        if (result != LINK_TIMEOUT) {
            state.SkipWithError("the silent exchange did not time out");
            break;
        }
    }
    peer.Stop();
    state.counters["cpu_percent"] = wall > 0 ? 100 * cpu / wall : 0;
    state.counters["budget_cpu_percent"] = 5;
    state.counters["bytes_to_peer_per_exchange"] =
        static_cast<double>(peer.Received()) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_SilentExchangeCpu)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
