// A slider drag in the main window over a 24-megapixel picture: each movement (the slider's new
// position, the size box, the new logo area and the window painted again) is timed on its own;
// the budget is a median under 2 ms a movement. Runs on the offscreen platform unless another is
// chosen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/logo_view.h"
#include "app/velior_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 2.0;
constexpr int kPictureWidth = 6000;  // 24 megapixels at 3:2
constexpr int kPictureHeight = 4000;
constexpr int kMoves = 400;

double Percentile(std::vector<double> samples, double fraction)
{
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// The window with a noisy 24 MP picture loaded, made once; main destroys it before the application.
std::unique_ptr<CVeliorDlg> window;

CVeliorDlg& Window()
{
    if (!window) {
        QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        std::uint32_t state = 2463534242u;
        for (int y = 0; y < kPictureHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < kPictureWidth; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                row[x] = state | 0xFF000000u;
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        if (!picture.save(path)) std::fprintf(stderr, "the picture could not be written\n");
        window = std::make_unique<CVeliorDlg>();
        window->findChild<CLogoView*>(QStringLiteral("preview"))->LoadPicture(path);
        window->show();
        QCoreApplication::processEvents();
    }
    return *window;
}

void SliderDrag(benchmark::State& state, const char* sliderName)
{
    CVeliorDlg& window = Window();
    auto* slider = window.findChild<QSlider*>(QString::fromLatin1(sliderName));
    const int start = slider->value();
    std::vector<double> samples;
    int position = slider->maximum();
    int direction = -1;
    for (auto _ : state) {
        samples.clear();
        for (int move = 0; move < kMoves; ++move) {
            // Back and forth over the whole range, one step at a time, as a drag goes.
            if (position + direction < slider->minimum() || position + direction > slider->maximum()) {
                direction = -direction;
            }
            position += direction;
            const auto begin = Clock::now();
            slider->setValue(position);
            // The window's pending paints (the preview, the size box, the slider) happen here.
            QCoreApplication::processEvents();
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
    }
    slider->setValue(start);
    const double median = Percentile(samples, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = Percentile(samples, 0.9);
    state.counters["within_budget"] = median < kBudgetMs ? 1 : 0;
}

BENCHMARK_CAPTURE(SliderDrag, width, "widthSlider")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SliderDrag, height, "heightSlider")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(SliderDrag, threshold, "thresholdSlider")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Budget: a slider movement to a repainted preview under %.0f ms (median).\n", kBudgetMs);
    benchmark::Shutdown();
    window.reset();
    return 0;
}
