// From exec to the main window's first paint, on a real X server (Xvfb), against a Qt Widgets
// window built here too that shows one line of text: the budget is 1.10 x that window's median,
// since loading the fonts is the cost of every window with words. Each start is timed from just
// before the process is spawned to the moment the probe reports its first paint done (the same
// monotonic clock on both sides); the probes take turns, so all meet the same machine load. The
// processor time each probe used is reported beside, a figure that machine load moves less. A
// third start, the bare window without text, shows what the fonts alone cost.
// Also reported: what the first picture costs to open after the start, against a second opening.
//
// Uses the X server named by DISPLAY, or starts its own Xvfb when there is none.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "first_paint_probe.h"

extern char** environ;

namespace velior::bench {
namespace {

constexpr double kBudget = 1.10;  // x the window with one line of text
constexpr int kWarmUps = 2;
constexpr int kRounds = 25;
constexpr int kPictureWidth = 1600;  // a modest photo
constexpr int kPictureHeight = 1200;
constexpr double kNsPerMs = 1e6;

struct Figures {
    double bareMs = 0;
    double labelMs = 0;
    double veliorMs = 0;
    double bareCpuMs = 0;
    double labelCpuMs = 0;
    double veliorCpuMs = 0;
    double firstLoadMs = 0;
    double secondLoadMs = 0;
};

Figures& Results()
{
    static Figures figures;
    return figures;
}

double Median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

double Milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Starts program with extra environment; returns what it printed on stdout, the monotonic time
// just before it was spawned and the processor time it used. An empty line when it failed.
std::string Spawn(const std::string& program, const std::vector<std::string>& extraEnvironment, long long* spawnedAt,
                  double* cpuMs = nullptr)
{
    std::vector<std::string> environment = extraEnvironment;
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    int output[2];
    if (pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = 0;
    *spawnedAt = MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t count; spawned == 0 && (count = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    if (cpuMs != nullptr) *cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    return text;
}

// Xvfb on a display of its own, for as long as the benchmark runs; nothing when DISPLAY is set.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        if (std::getenv("DISPLAY") != nullptr) return;
        int number[2];
        if (pipe(number) != 0) return;
        const std::string fd = std::to_string(number[1]);
        std::string xvfb = "Xvfb";
        std::vector<std::string> args{xvfb, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, number[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(number[1]);
        std::string display;
        char c = 0;
        while (spawned == 0 && read(number[0], &c, 1) == 1 && c != '\n') display += c;
        close(number[0]);
        if (display.empty()) {
            std::fprintf(stderr, "Xvfb did not start (Debian package xvfb)\n");
            return;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
    }
    ~VirtualDisplay()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    pid_t pid = 0;
};

// A photo-like JPEG: gradients under fine noise.
std::string PhotoJpeg(const QTemporaryDir& dir)
{
    QImage photo(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-20, 20);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const int n = noise(random);
            photo.setPixel(x, y, qRgb(std::clamp(x * 255 / kPictureWidth + n, 0, 255),
                                      std::clamp(y * 255 / kPictureHeight + n, 0, 255), std::clamp(128 + n, 0, 255)));
        }
    }
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    return photo.save(path, "JPEG") ? path.toStdString() : std::string();
}

void BM_FirstPaintAgainstBareWindow(benchmark::State& state)
{
    const std::vector<std::string> onX{"QT_QPA_PLATFORM=xcb"};
    const std::vector<std::string> withLabel{"QT_QPA_PLATFORM=xcb", "VELIOR_PROBE_LABEL=1"};
    std::vector<double> bare, label, velior, bareCpu, labelCpu, veliorCpu;
    for (auto _ : state) {
        for (int round = -kWarmUps; round < kRounds; ++round) {
            long long bareStart = 0, labelStart = 0, veliorStart = 0;
            double bareCpuMs = 0, labelCpuMs = 0, veliorCpuMs = 0;
            const std::string bareLine = Spawn(VELIOR_BARE_PROBE, onX, &bareStart, &bareCpuMs);
            const std::string labelLine = Spawn(VELIOR_BARE_PROBE, withLabel, &labelStart, &labelCpuMs);
            const std::string veliorLine = Spawn(VELIOR_WINDOW_PROBE, onX, &veliorStart, &veliorCpuMs);
            if (bareLine.empty() || labelLine.empty() || veliorLine.empty()) {
                state.SkipWithError("a probe did not paint (is there an X server?)");
                return;
            }
            if (round < 0) continue;
            bare.push_back(static_cast<double>(std::stoll(bareLine) - bareStart) / kNsPerMs);
            label.push_back(static_cast<double>(std::stoll(labelLine) - labelStart) / kNsPerMs);
            velior.push_back(static_cast<double>(std::stoll(veliorLine) - veliorStart) / kNsPerMs);
            bareCpu.push_back(bareCpuMs);
            labelCpu.push_back(labelCpuMs);
            veliorCpu.push_back(veliorCpuMs);
        }
        state.SetIterationTime(Median(velior) / 1000);
    }
    Figures& figures = Results();
    figures.bareMs = Median(bare);
    figures.labelMs = Median(label);
    figures.veliorMs = Median(velior);
    figures.bareCpuMs = Median(bareCpu);
    figures.labelCpuMs = Median(labelCpu);
    figures.veliorCpuMs = Median(veliorCpu);
    state.counters["bare_ms"] = figures.bareMs;
    state.counters["label_ms"] = figures.labelMs;
    state.counters["velior_ms"] = figures.veliorMs;
    state.counters["ratio"] = figures.veliorMs / figures.labelMs;
}
BENCHMARK(BM_FirstPaintAgainstBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstPictureAfterStart(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string picture = PhotoJpeg(dir);
    std::vector<double> first, second;
    for (auto _ : state) {
        for (int round = -kWarmUps; round < kRounds; ++round) {
            long long start = 0;
            const std::string line =
                Spawn(VELIOR_WINDOW_PROBE, {"QT_QPA_PLATFORM=xcb", "FIRST_LOAD_PICTURE=" + picture}, &start);
            long long paintedAt = 0, firstNs = 0, secondNs = 0;
            std::istringstream fields(line);
            if (!(fields >> paintedAt >> firstNs >> secondNs)) {
                state.SkipWithError("the window did not open the picture");
                return;
            }
            if (round < 0) continue;
            first.push_back(static_cast<double>(firstNs) / kNsPerMs);
            second.push_back(static_cast<double>(secondNs) / kNsPerMs);
        }
        state.SetIterationTime(Median(first) / 1000);
    }
    Figures& figures = Results();
    figures.firstLoadMs = Median(first);
    figures.secondLoadMs = Median(second);
    state.counters["first_ms"] = figures.firstLoadMs;
    state.counters["second_ms"] = figures.secondLoadMs;
}
BENCHMARK(BM_FirstPictureAfterStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velior::bench

int main(int argc, char** argv)
{
    using namespace velior::bench;
    const VirtualDisplay display;
    // Only for writing the test picture; the probes are separate processes.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& figures = Results();
    if (figures.labelMs <= 0) return 1;
    const double ratio = figures.veliorMs / figures.labelMs;
    const bool ok = ratio <= kBudget;
    std::printf("\nПервая отрисовка окна: Velior %.1f мс, окно Qt с одной строкой текста %.1f мс, отношение %.2f "
                "(бюджет %.2f)  %s\n",
                figures.veliorMs, figures.labelMs, ratio, kBudget, ok ? "в бюджете" : "ПРЕВЫШЕН");
    std::printf("Процессорное время до первой отрисовки: Velior %.1f мс, окно с одной строкой %.1f мс, "
                "отношение %.2f\n",
                figures.veliorCpuMs, figures.labelCpuMs, figures.veliorCpuMs / figures.labelCpuMs);
    std::printf("Голое окно Qt без текста: %.1f мс, процессорное время %.1f мс (шрифты стоят %.1f мс); "
                "Velior против него: %.2f\n",
                figures.bareMs, figures.bareCpuMs, figures.labelMs - figures.bareMs, figures.veliorMs / figures.bareMs);
    if (figures.firstLoadMs > 0)
        std::printf("Первый рисунок после запуска (JPEG %d x %d): %.1f мс, второй раз %.1f мс "
                    "(загрузка модулей чтения изображений: %.1f мс)\n",
                    kPictureWidth, kPictureHeight, figures.firstLoadMs, figures.secondLoadMs,
                    figures.firstLoadMs - figures.secondLoadMs);
    return ok ? 0 : 1;
}
