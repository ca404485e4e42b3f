// Loading a 24-megapixel JPEG, held to its budgets: decoding (file to straight ARGB picture) takes
// at most 1.2 x the time djpeg takes on the same file, and the load's peak memory stays under
// 1.3 x the decoded picture (4 bytes a pixel), so no second full-size copy is ever made. With
// dithering ("Полутона") the load also reduces the picture once: that extra work stays under 10 %
// of the decoding, and the whole load's peak memory under 1.1 x the decoded picture.
//
// Our decoder and djpeg take turns in one run, so both meet the same machine load. The peak memory
// is measured in a child process (this program, started with --measure-load FILE [--dither]): the
// rise of its peak resident size over its size just before the load.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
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

namespace velior {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kTimeBudget = 1.2;          // x djpeg
constexpr double kMemoryBudget = 1.3;        // x the decoded picture
constexpr double kDitherTimeBudget = 0.10;   // x our decoding
constexpr double kDitherMemoryBudget = 1.1;  // x the decoded picture
constexpr int kRounds = 7;
constexpr double kBytesPerPixel = 4;

struct Figures {
    double oursMs = 0;
    double djpegMs = 0;
    double reduceMs = 0;
    double peakRatio = 0;
    double ditherPeakRatio = 0;
    std::size_t reducedBytes = 0;
    bool measured = false;
};

Figures& Results()
{
    static Figures figures;
    return figures;
}

const QString& PhotoJpeg()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath("photo.jpg");
        if (!bench::WritePhotoJpeg(path, kWidth, kHeight)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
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

// The peak's rise in the child, against the decoded picture.
double MeasuredPeakRatio(benchmark::State& state, bool dither)
{
    const std::string path = PhotoJpeg().toStdString();
    const std::string report = path + ".memory";
    std::vector<std::string> argv{bench::SelfPath(), "--measure-load", path};
    if (dither) argv.push_back("--dither");
    if (bench::RunProgram(argv, report.c_str()) != 0) {
        state.SkipWithError("the measuring child failed");
        return 0;
    }
    long before = 0, peak = 0;
    std::ifstream(report) >> before >> peak;
    state.counters["rise_MB"] = static_cast<double>(peak - before) / 1024;
    const double ratio = static_cast<double>(peak - before) * 1024 / (kBytesPerPixel * kWidth * kHeight);
    state.counters["ratio"] = ratio;
    return ratio;
}

void BM_Load24MegapixelJpegPeakMemory(benchmark::State& state)
{
    for (auto _ : state) Results().peakRatio = MeasuredPeakRatio(state, false);
    Results().measured = Results().peakRatio > 0;
}
BENCHMARK(BM_Load24MegapixelJpegPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Load24MegapixelJpegWithDitherPeakMemory(benchmark::State& state)
{
    for (auto _ : state) Results().ditherPeakRatio = MeasuredPeakRatio(state, true);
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
    if (figures.measured) {
        std::printf("Пиковая память загрузки: %.2f x декодированного изображения (бюджет %.1f)  %s\n",
                    figures.peakRatio, velior::kMemoryBudget, report(figures.peakRatio < velior::kMemoryBudget));
        std::printf("Пиковая память загрузки с полутонами: %.2f x (бюджет %.1f)  %s\n", figures.ditherPeakRatio,
                    velior::kDitherMemoryBudget, report(figures.ditherPeakRatio < velior::kDitherMemoryBudget));
    }
    return withinBudget ? 0 : 1;
}
