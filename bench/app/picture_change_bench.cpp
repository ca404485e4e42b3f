// Changing pictures in the window holds one picture at a time: the old picture, and its reduced
// copy for dithering, go before the new one is decoded. Measured in a child process (this program,
// started with --measure-change FIRST SECOND): with "Полутона" on, the first picture is loaded,
// the resident peak is started afresh, the second is loaded; the peak's rise over the resident
// size with no picture, against the larger decoded picture (4 bytes a pixel), must stay under 1.1.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "picture/halftone_names.h"
#include "picture/picture_file.h"
#include "window/main_window_model.h"
#include "measure.h"
#include "photo.h"

namespace velior {
namespace {

constexpr double kBudget = 1.1;  // x the larger decoded picture
constexpr double kBytesPerPixel = 4;

std::map<std::string, double>& Ratios()
{
    static std::map<std::string, double> ratios;
    return ratios;
}

void PictureChange(benchmark::State& state, int firstWidth, int firstHeight, int secondWidth, int secondHeight)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.jpg");
    const QString second = dir.filePath("second.jpg");
    if (!bench::WritePhotoJpeg(first, firstWidth, firstHeight) ||
        !bench::WritePhotoJpeg(second, secondWidth, secondHeight)) {
        state.SkipWithError("the photos could not be written");
        return;
    }
    const std::string report = dir.filePath("memory").toStdString();
    for (auto _ : state) {
        if (bench::RunProgram({bench::SelfPath(), "--measure-change", first.toStdString(), second.toStdString()},
                              report.c_str()) != 0) {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    long base = 0, peak = 0;
    std::ifstream(report) >> base >> peak;
    const double larger = kBytesPerPixel * std::max(static_cast<double>(firstWidth) * firstHeight,
                                                    static_cast<double>(secondWidth) * secondHeight);
    const double ratio = static_cast<double>(peak - base) * 1024 / larger;
    state.counters["peak_rise_MB"] = static_cast<double>(peak - base) / 1024;
    state.counters["ratio"] = ratio;
    char name[64];
    std::snprintf(name, sizeof name, "%.0f МП, затем %.0f МП", firstWidth * firstHeight / 1e6,
                  secondWidth * secondHeight / 1e6);
    Ratios()[name] = ratio;
}

BENCHMARK_CAPTURE(PictureChange, 24_then_24, 6000, 4000, 6000, 4000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureChange, 24_then_50, 6000, 4000, 8660, 5774)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child's side: the main window's model with a halftone on (Floyd-Steinberg); a small picture
// first, so that loading the reader's code does not count.
int MeasureChange(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString small = dir.filePath("small.jpg");
    if (!bench::WritePhotoJpeg(small, 64, 64)) return 1;
    MainWindowModel window(NothingRemembered(), DecodePicture);
    window.SetHalftoneEntry(static_cast<int>(HalftoneEntry(Halftone::FLOYD_STEINBERG)));
    window.OpenPicture(small.toStdString());
    window.OpenPicture(dir.filePath("none.jpg").toStdString());  // no such file: the small one stays
    const long base = bench::StatusKilobytes("VmRSS:");
    window.OpenPicture(argv[2]);
    if (!window.Preview().HasBlackAndWhite()) return 1;
    bench::ResetPeakMemory();
    window.OpenPicture(argv[3]);
    const long peak = bench::StatusKilobytes("VmHWM:");
    if (!window.Preview().HasBlackAndWhite()) return 1;
    std::printf("%ld %ld\n", base, peak);
    return 0;
}

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--measure-change") == 0) return velior::MeasureChange(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool withinBudget = !velior::Ratios().empty();
    std::printf("\nПиковая память при смене изображения в окне («Полутона» включены), бюджет %.1f x:\n",
                velior::kBudget);
    for (const auto& [name, ratio] : velior::Ratios()) {
        const bool ok = ratio < velior::kBudget;
        withinBudget = withinBudget && ok;
        std::printf("  %-24s %.2f x  %s\n", name.c_str(), ratio, ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    return withinBudget ? 0 : 1;
}
