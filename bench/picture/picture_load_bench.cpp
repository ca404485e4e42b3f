// Loading a 24-megapixel JPEG, held to its budgets: decoding (file to straight ARGB picture) takes
// at most 1.2 x the time djpeg takes on the same file, and the load's peak memory stays under
// 1.1 x the decoded picture (4 bytes a pixel) plus what the decoder itself needs, so no second
// full-size copy is ever made. What the decoder needs is djpeg's own peak on the same file, less
// its peak on a small picture (its code and libraries): little for a baseline JPEG, a whole
// coefficient buffer for a progressive one, so both kinds are measured. With dithering
// ("Полутона") the load also reduces the picture once: that extra work stays under 10 % of the
// decoding, and the whole load's peak memory within the same budget.
//
// Our decoder and djpeg take turns in one run, so both meet the same machine load. Our peak memory
// is measured in a child process (this program, started with --measure-load FILE [--dither]): the
// rise of its peak resident size over its size just before the load. djpeg's peak is the high-water
// mark of its own memory (VmHWM), read while it writes its output into a pipe: the resident peak
// that wait4 reports would count the peak of this process, which starts it, as well.

#include <benchmark/benchmark.h>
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
#include <string>
#include <vector>

#include "measure.h"
#include "photo.h"
#include "picture/picture_file.h"
#include "picture/reduced_grey.h"

extern char** environ;

namespace velior {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kTimeBudget = 1.2;         // x djpeg
constexpr double kMemoryBudget = 1.1;       // x the decoded picture, beyond what the decoder needs
constexpr double kDitherTimeBudget = 0.10;  // x our decoding
constexpr int kRounds = 7;
constexpr double kBytesPerPixel = 4;
constexpr double kKbPerMb = 1024;

// One load's peak memory against its budget, in kB.
struct PeakMemory {
    double riseKb = 0;     // ours: the peak's rise over the size before the load
    double decoderKb = 0;  // djpeg's own need on the same file
    bool measured = false;
};

struct Figures {
    double oursMs = 0;
    double djpegMs = 0;
    double reduceMs = 0;
    PeakMemory baseline, progressive, dithered;
    std::size_t reducedBytes = 0;
};

Figures& Results()
{
    static Figures figures;
    return figures;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString WrittenPhoto(const QString& name, int width, int height, bool progressive)
{
    const QString path = Folder().filePath(name);
    if (!bench::WritePhotoJpeg(path, width, height, progressive))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

const QString& PhotoJpeg()
{
    static const QString path = WrittenPhoto("photo.jpg", kWidth, kHeight, false);
    return path;
}

const QString& ProgressivePhotoJpeg()
{
    static const QString path = WrittenPhoto("progressive.jpg", kWidth, kHeight, true);
    return path;
}

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_Load24MegapixelJpegAgainstDjpeg(benchmark::State& state)
{
    const QString path = PhotoJpeg();
    const std::string djpeg = QStandardPaths::findExecutable("djpeg").toStdString();
    if (djpeg.empty()) {
        state.SkipWithError("djpeg not found (Debian package libjpeg-turbo-progs)");
        return;
    }
    std::vector<double> ours, theirs, reduce;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            const DecodedPicture decoded = DecodePicture(QFile::encodeName(path).toStdString());
            const auto oursTime = Clock::now() - start;
            if (decoded.result != PICTURE_DECODED || decoded.raster.Width() != kWidth) {
                state.SkipWithError("the photo did not decode");
                return;
            }
            start = Clock::now();
            const ReducedGrey reduced(decoded.raster);
            reduce.push_back(Ms(Clock::now() - start));
            Results().reducedBytes = reduced.Bytes();
            start = Clock::now();
            if (bench::RunProgram({djpeg, "-outfile", "/dev/null", path.toStdString()}) != 0) {
                state.SkipWithError("djpeg failed");
                return;
            }
            theirs.push_back(Ms(Clock::now() - start));
            ours.push_back(Ms(oursTime));
        }
        state.SetIterationTime(bench::Median(ours) / 1000);
    }
    Figures& figures = Results();
    figures.oursMs = bench::Median(ours);
    figures.djpegMs = bench::Median(theirs);
    figures.reduceMs = bench::Median(reduce);
    state.counters["ours_ms"] = figures.oursMs;
    state.counters["djpeg_ms"] = figures.djpegMs;
    state.counters["ratio"] = figures.oursMs / figures.djpegMs;
    state.counters["reduce_ms"] = figures.reduceMs;
}
BENCHMARK(BM_Load24MegapixelJpegAgainstDjpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

double DecodedKb()
{
    return kBytesPerPixel * kWidth * kHeight / 1024;
}

// djpeg's own resident peak on a picture, in kB; -1 when it failed. The high-water mark only
// rises, and djpeg holds what it decoded until its output is written: the last one read while the
// output comes is its peak. The output must be larger than a pipe holds, or djpeg may be gone
// before the first look.
long DjpegPeakKb(const std::string& djpeg, const QString& picture)
{
    int output[2];
    if (pipe(output) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string path = picture.toStdString();
    std::vector<std::string> args{djpeg, path};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, djpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    long peak = -1;
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    char buffer[1 << 16];
    while (spawned == 0 && read(output[0], buffer, sizeof buffer) > 0) {
        std::ifstream fields(status);
        for (std::string line; std::getline(fields, line);)
            if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stol(line.substr(6)));
    }
    close(output[0]);
    int exit = -1;
    if (spawned == 0) waitpid(pid, &exit, 0);
    return spawned == 0 && WIFEXITED(exit) && WEXITSTATUS(exit) == 0 ? peak : -1;
}

// What djpeg needs on a picture beyond its own code and libraries, in kB: its peak on the picture
// less its peak on a small one. -1 when that failed.
double DjpegNeedKb(const std::string& djpeg, const QString& picture, const QString& small)
{
    const long onPicture = DjpegPeakKb(djpeg, picture);
    const long onSmall = DjpegPeakKb(djpeg, small);
    if (onPicture < 0 || onSmall < 0) return -1;
    return static_cast<double>(std::max(0L, onPicture - onSmall));
}

// Our load's peak in the child and djpeg's need on the same file.
PeakMemory MeasuredPeak(benchmark::State& state, const QString& picture, bool dither)
{
    const std::string djpeg = QStandardPaths::findExecutable("djpeg").toStdString();
    if (djpeg.empty()) {
        state.SkipWithError("djpeg not found (Debian package libjpeg-turbo-progs)");
        return {};
    }
    // Small in memory, yet more output than a pipe holds, so that djpeg is still there to be read.
    static const QString small = WrittenPhoto("small.jpg", 640, 480, false);
    const double decoderKb = DjpegNeedKb(djpeg, picture, small);
    const std::string path = picture.toStdString();
    const std::string report = path + ".memory";
    std::vector<std::string> argv{bench::SelfPath(), "--measure-load", path};
    if (dither) argv.push_back("--dither");
    if (decoderKb < 0 || bench::RunProgram(argv, report.c_str()) != 0) {
        state.SkipWithError("djpeg or the measuring child failed");
        return {};
    }
    long before = 0, peak = 0;
    std::ifstream(report) >> before >> peak;
    const PeakMemory memory{static_cast<double>(peak - before), decoderKb, true};
    state.counters["rise_MB"] = memory.riseKb / kKbPerMb;
    state.counters["decoder_MB"] = memory.decoderKb / kKbPerMb;
    state.counters["ratio"] = (memory.riseKb - memory.decoderKb) / DecodedKb();
    return memory;
}

void BM_Load24MegapixelJpegPeakMemory(benchmark::State& state)
{
    for (auto _ : state) Results().baseline = MeasuredPeak(state, PhotoJpeg(), false);
}
BENCHMARK(BM_Load24MegapixelJpegPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadProgressive24MegapixelJpegPeakMemory(benchmark::State& state)
{
    for (auto _ : state) Results().progressive = MeasuredPeak(state, ProgressivePhotoJpeg(), false);
}
BENCHMARK(BM_LoadProgressive24MegapixelJpegPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Load24MegapixelJpegWithDitherPeakMemory(benchmark::State& state)
{
    for (auto _ : state) Results().dithered = MeasuredPeak(state, PhotoJpeg(), true);
}
BENCHMARK(BM_Load24MegapixelJpegWithDitherPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child's side: warm up the JPEG reader on a small picture (so that loading its code does
// not count), then print the resident size before the load and the peak after it, in kB. With
// --dither the load also makes the reduced copy, while the picture is held.
int MeasureLoad(const char* path, bool dither)
{
    QTemporaryDir dir;
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::gray);
    small.save(dir.filePath("small.jpg"));
    if (DecodePicture(QFile::encodeName(dir.filePath("small.jpg")).toStdString()).result != PICTURE_DECODED) return 1;
    const long before = bench::StatusKilobytes("VmRSS:");
    const DecodedPicture decoded = DecodePicture(path);
    const ReducedGrey reduced = dither ? ReducedGrey(decoded.raster) : ReducedGrey();
    const long peak = bench::StatusKilobytes("VmHWM:");
    if (decoded.result != PICTURE_DECODED || reduced.Empty() == dither) return 1;
    std::printf("%ld %ld\n", before, peak);
    return 0;
}

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--measure-load") == 0)
        return velior::MeasureLoad(argv[2], argc == 4 && std::strcmp(argv[3], "--dither") == 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const velior::Figures& figures = velior::Results();
    bool withinBudget = true;
    auto report = [&](bool ok) {
        withinBudget = withinBudget && ok;
        return ok ? "в бюджете" : "ПРЕВЫШЕН";
    };
    if (figures.djpegMs > 0) {
        const double ratio = figures.oursMs / figures.djpegMs;
        std::printf("\nЗагрузка JPEG 24 МП: %.1f мс, djpeg %.1f мс, отношение %.2f (бюджет %.1f)  %s\n", figures.oursMs,
                    figures.djpegMs, ratio, velior::kTimeBudget, report(ratio <= velior::kTimeBudget));
        const double share = figures.reduceMs / figures.oursMs;
        std::printf(
            "Полутона, уменьшенная копия при загрузке: %.1f мс, %.1f %% декодирования (бюджет %.0f %%), "
            "%.2f МБ  %s\n",
            figures.reduceMs, 100 * share, 100 * velior::kDitherTimeBudget,
            static_cast<double>(figures.reducedBytes) / (1 << 20), report(share < velior::kDitherTimeBudget));
    }
    // Each load's peak, less what djpeg needs on the same file, against the decoded picture.
    const double decodedKb = velior::DecodedKb();
    auto peak = [&](const char* what, const velior::PeakMemory& memory) {
        if (!memory.measured) return;
        const double ratio = (memory.riseKb - memory.decoderKb) / decodedKb;
        const double budgetKb = velior::kMemoryBudget * decodedKb + memory.decoderKb;
        std::printf("Пиковая память загрузки, %s: %.1f МБ; djpeg сам на этом файле %.1f МБ, декодированное "
                    "изображение %.1f МБ; (%.1f - %.1f) / %.1f = %.2f (бюджет %.1f, %.1f МБ)  %s\n",
                    what, memory.riseKb / velior::kKbPerMb, memory.decoderKb / velior::kKbPerMb,
                    decodedKb / velior::kKbPerMb, memory.riseKb / velior::kKbPerMb, memory.decoderKb / velior::kKbPerMb,
                    decodedKb / velior::kKbPerMb, ratio, velior::kMemoryBudget, budgetKb / velior::kKbPerMb,
                    report(memory.riseKb < budgetKb));
    };
    peak("JPEG 24 МП", figures.baseline);
    peak("прогрессивный JPEG 24 МП", figures.progressive);
    peak("JPEG 24 МП с полутонами", figures.dithered);
    return withinBudget ? 0 : 1;
}
