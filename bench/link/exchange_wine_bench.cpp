// The exchange of the Windows build under Wine, over a real pseudo-terminal that Wine knows as a
// COM port; this program plays the register on the master side and runs the Windows client
// (exchange_wine_client.exe) under wine64. scripts/bench.sh prepares the Wine prefix and names
// everything through the environment: VELIOR_WINE_CLIENT, VELIOR_WINE_PORT (COMn), VELIOR_WINE_LINK
// (the link Wine's COMn is), VELIOR_MODEM_LINES (the library that gives the pseudo-terminal modem
// lines), VELIOR_WINE64.
//
// Budget: the exchange returns within 5 ms (median) of the register's last reply byte. The
// Windows side and this one have no clock in common, so the figure is taken here, from the write
// of the reply to the first byte of the next request, which the client writes as soon as the
// exchange has returned: the return plus one write through Wine, an upper bound.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/cash_register.h"
#include "wine_bench.h"

extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kExchanges = 300;
constexpr auto kClientLimit = 120s;
const std::string kCommand = "W136;1;255;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;255;";

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The master side of a pseudo-terminal, its slave linked where Wine's COM port points.
class RegisterEnd {
public:
    explicit RegisterEnd(const std::string& link) : link(link)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
            return;
        }
        std::error_code error;
        std::filesystem::remove(link, error);
        std::filesystem::create_symlink(name, link, error);
        linked = !error;
    }
    ~RegisterEnd()
    {
        std::error_code error;
        if (linked) std::filesystem::remove(link, error);
        if (master >= 0) close(master);
    }

    bool Ready() const { return linked; }

    // Answers every command frame until the client ends; returns the time from each reply to
    // the first byte of the request after it.
    std::vector<double> Serve(pid_t client)
    {
        const Bytes frame = BuildCommandFrame(kCommand);
        const Bytes reply = BuildCommandFrame("0");
        std::vector<double> samples;
        Bytes seen;
        Steady::time_point replied{};
        bool awaitingNext = false;  // a reply went out, the next request has not begun
        const Steady::time_point until = Steady::now() + kClientLimit;
        while (Steady::now() < until && waitpid(client, &status, WNOHANG) == 0) {
            pollfd request{master, POLLIN, 0};
            if (poll(&request, 1, 10) <= 0) continue;
            std::uint8_t buffer[4096];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) continue;
            const Steady::time_point now = Steady::now();
            if (awaitingNext && std::find(buffer, buffer + got, velior::kLF) != buffer + got) {
                samples.push_back(std::chrono::duration<double>(now - replied).count());
                awaitingNext = false;
            }
            seen.insert(seen.end(), buffer, buffer + got);
            if (std::search(seen.begin(), seen.end(), frame.begin(), frame.end()) == seen.end()) {
                if (seen.size() > 4 * frame.size())
                    seen.erase(seen.begin(), seen.end() - static_cast<long>(frame.size()));
                continue;
            }
            seen.clear();
            const std::uint8_t ack = velior::kACK;
            replied = Steady::now();
            awaitingNext = true;
            if (write(master, &ack, 1) != 1 ||
                write(master, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
                break;
            }
        }
        return samples;
    }

    int status = -1;  // the client's wait status once it ended

private:
    std::string link;
    int master = -1;
    bool linked = false;
};

void BM_ReplyToReturnUnderWine(benchmark::State& state)
{
    std::string why;
    const std::optional<velior::bench::WineBench> wine = velior::bench::ReadWineBench("VELIOR_WINE_CLIENT", why);
    if (!wine) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        RegisterEnd end(wine->link);
        if (!end.Ready()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        const std::string preload = "LD_PRELOAD=" + wine->modemLines;
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
        environment.push_back(const_cast<char*>(preload.c_str()));
        environment.push_back(nullptr);
        const std::string count = std::to_string(kExchanges);
        char* arguments[] = {const_cast<char*>(wine->wine.c_str()), const_cast<char*>(wine->program.c_str()),
                             const_cast<char*>(wine->port.c_str()), const_cast<char*>(count.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, wine->wine.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
            state.SkipWithError("wine64 did not start");
            return;
        }
        latencies = end.Serve(child);
        if (waitpid(child, &end.status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &end.status, 0);
        }
        if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
            state.SkipWithError("the Windows client failed");
            return;
        }
    }
    state.counters["exchanges"] = static_cast<double>(latencies.size());
    state.counters["median_ms"] = Percentile(latencies, 0.5) * 1e3;
    state.counters["p90_ms"] = Percentile(latencies, 0.9) * 1e3;
    state.counters["max_ms"] = Percentile(latencies, 1.0) * 1e3;
    state.counters["budget_median_ms"] = 5;
}
BENCHMARK(BM_ReplyToReturnUnderWine)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
