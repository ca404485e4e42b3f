// Loading a 24-megapixel JPEG, held to its budgets: decoding (file to straight ARGB picture) takes
// at most 1.2 x the time djpeg takes on the same file, and the load's peak memory stays under
// 1.3 x the decoded picture (4 bytes a pixel), so no second full-size copy is ever made.
//
// The two decoders take turns in one run, so both meet the same machine load. The peak memory is
// measured in a child process (this program, started with --measure-load FILE): the rise of its
// peak resident size over its size just before the load.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture/picture_file.h"

extern char** environ;

namespace velior {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kJpegQuality = 90;
constexpr double kTimeBudget = 1.2;    // x djpeg
constexpr double kMemoryBudget = 1.3;  // x the decoded picture
constexpr int kRounds = 7;
constexpr double kBytesPerPixel = 4;

struct Figures {
    double oursMs = 0;
    double djpegMs = 0;
    double peakRatio = 0;
    bool measured = false;
};

Figures& Results()
{
    static Figures figures;
    return figures;
}

std::string& SelfPath()
{
    static std::string path;
    return path;
}

// A photo-like picture: broad colour gradients with fine noise, which JPEG cannot flatten away.
const QString& PhotoJpeg()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        QImage photo(kWidth, kHeight, QImage::Format_RGB32);
        std::mt19937 random(77);
        std::uniform_int_distribution<int> noise(-24, 24);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                const int n = noise(random);
                row[x] = qRgb(std::clamp(x * 255 / kWidth + n, 0, 255), std::clamp(y * 255 / kHeight + n, 0, 255),
                              std::clamp(128 + (x - y) / 64 % 100 + n, 0, 255));
            }
        }
        path = dir.filePath("photo.jpg");
        if (!photo.save(path, "JPEG", kJpegQuality)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return path;
}

// Runs a program to its end; returns its exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& argv, const char* stdoutPath = nullptr)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

void BM_Load24MegapixelJpegAgainstDjpeg(benchmark::State& state)
{
    const QString path = PhotoJpeg();
    const std::string djpeg = QStandardPaths::findExecutable("djpeg").toStdString();
    if (djpeg.empty()) {
        state.SkipWithError("djpeg not found (Debian package libjpeg-turbo-progs)");
        return;
    }
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            const DecodedPicture decoded = DecodePicture(path);
            const auto oursTime = Clock::now() - start;
            if (decoded.result != PICTURE_DECODED || decoded.raster.Width() != kWidth) {
                state.SkipWithError("the photo did not decode");
                return;
            }
            start = Clock::now();
            if (RunProgram({djpeg, "-outfile", "/dev/null", path.toStdString()}) != 0) {
                state.SkipWithError("djpeg failed");
                return;
            }
            theirs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ours.push_back(std::chrono::duration<double, std::milli>(oursTime).count());
        }
        state.SetIterationTime(Median(ours) / 1000);
    }
    Figures& figures = Results();
    figures.oursMs = Median(ours);
    figures.djpegMs = Median(theirs);
    state.counters["ours_ms"] = figures.oursMs;
    state.counters["djpeg_ms"] = figures.djpegMs;
    state.counters["ratio"] = figures.oursMs / figures.djpegMs;
}
BENCHMARK(BM_Load24MegapixelJpegAgainstDjpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Load24MegapixelJpegPeakMemory(benchmark::State& state)
{
    const std::string path = PhotoJpeg().toStdString();
    const std::string report = path + ".memory";
    for (auto _ : state) {
        if (RunProgram({SelfPath(), "--measure-load", path}, report.c_str()) != 0) {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    long before = 0, peak = 0;
    std::ifstream(report) >> before >> peak;
    Figures& figures = Results();
    figures.peakRatio = static_cast<double>(peak - before) * 1024 / (kBytesPerPixel * kWidth * kHeight);
    figures.measured = true;
    state.counters["rise_MB"] = static_cast<double>(peak - before) / 1024;
    state.counters["ratio"] = figures.peakRatio;
}
BENCHMARK(BM_Load24MegapixelJpegPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// The child's side: warm up the JPEG reader on a small picture (so that loading its code does
// not count), then print the resident size before the load and the peak after it, in kB.
int MeasureLoad(const char* path)
{
    QTemporaryDir dir;
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::gray);
    small.save(dir.filePath("small.jpg"));
    if (DecodePicture(dir.filePath("small.jpg")).result != PICTURE_DECODED) return 1;
    const long before = StatusKilobytes("VmRSS:");
    const DecodedPicture decoded = DecodePicture(QString::fromLocal8Bit(path));
    const long peak = StatusKilobytes("VmHWM:");
    if (decoded.result != PICTURE_DECODED) return 1;
    std::printf("%ld %ld\n", before, peak);
    return 0;
}

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--measure-load") == 0) return velior::MeasureLoad(argv[2]);
    velior::SelfPath() = "/proc/self/exe";
    {
        char target[4096];
        const ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
        if (length > 0) velior::SelfPath().assign(target, static_cast<std::size_t>(length));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const velior::Figures& figures = velior::Results();
    bool withinBudget = true;
    if (figures.djpegMs > 0) {
        const double ratio = figures.oursMs / figures.djpegMs;
        const bool ok = ratio <= velior::kTimeBudget;
        withinBudget = withinBudget && ok;
        std::printf("\nЗагрузка JPEG 24 МП: %.1f мс, djpeg %.1f мс, отношение %.2f (бюджет %.1f)  %s\n", figures.oursMs,
                    figures.djpegMs, ratio, velior::kTimeBudget, ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    if (figures.measured) {
        const bool ok = figures.peakRatio < velior::kMemoryBudget;
        withinBudget = withinBudget && ok;
        std::printf("Пиковая память загрузки: %.2f x декодированного изображения (бюджет %.1f)  %s\n",
                    figures.peakRatio, velior::kMemoryBudget, ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    return withinBudget ? 0 : 1;
}
