// A slider drag in the main window over a photo: each movement (the slider's new position, the
// size box or the threshold's value beside its slider, the new logo area and the window painted
// again) is timed on its own. The cases: the threshold mode as the window starts, and every
// halftone method with "По центру" and "Негатив" on, each for the three sliders, over photos of
// 0.1, 24 and 100 megapixels (bench/support/photo.h, decoded by the window as a chosen file is).
// The budget is a median under 1 ms a movement. Runs on the offscreen platform unless another is
// chosen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/logo_view.h"
#include "app/velior_dlg.h"
#include "photo.h"
#include "photo_pixels.h"
#include "picture/halftone_names.h"

namespace {

using velior::bench::PhotoSize;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1.0;
constexpr int kMoves = 600;

constexpr const char* kSliders[] = {"widthSlider", "heightSlider", "thresholdSlider"};

double Percentile(std::vector<double> samples, double fraction)
{
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

// The window, with the photo of the size last asked for loaded; main destroys it before the
// application. The cases come size by size, so each photo is made and decoded once.
std::unique_ptr<CVeliorDlg> window;
const PhotoSize* loadedSize = nullptr;

CVeliorDlg* Window(const PhotoSize& size)
{
    if (!window) {
        window = std::make_unique<CVeliorDlg>();
        window->show();
    }
    if (loadedSize != &size) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        if (!velior::bench::WritePhotoJpeg(path, size.width, size.height) ||
            window->OpenPicture(QFile::encodeName(path).toStdString()).result != velior::PICTURE_DECODED)
            return nullptr;
        loadedSize = &size;
    }
    QCoreApplication::processEvents();
    return window.get();
}

struct Case {
    const PhotoSize* size;
    std::size_t method;  // in kHalftoneNames
    bool centredNegative;
    const char* slider;
};

void SliderDrag(benchmark::State& state, Case c)
{
    CVeliorDlg* found = Window(*c.size);
    if (found == nullptr) {
        state.SkipWithError("the photo could not be written or decoded");
        return;
    }
    CVeliorDlg& dialog = *found;
    // Set through the window's own controls, as a user sets them.
    dialog.findChild<QComboBox*>(QStringLiteral("halftoneList"))->setCurrentIndex(static_cast<int>(c.method));
    dialog.findChild<QCheckBox*>(QStringLiteral("centredBox"))->setChecked(c.centredNegative);
    dialog.findChild<QCheckBox*>(QStringLiteral("negativeBox"))->setChecked(c.centredNegative);
    QCoreApplication::processEvents();
    auto* slider = dialog.findChild<QSlider*>(QString::fromLatin1(c.slider));
    const int start = slider->value();
    std::vector<double> samples;
    int position = slider->maximum();
    int direction = -1;
    for (auto _ : state) {
        for (int move = 0; move < kMoves; ++move) {
            // Back and forth over the whole range, one step at a time, as a drag goes.
            if (position + direction < slider->minimum() || position + direction > slider->maximum()) {
                direction = -direction;
            }
            position += direction;
            const auto begin = Clock::now();
            slider->setValue(position);
            // The window's pending paints (the preview, the size box or the threshold's value, the
            // slider) happen here.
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

void RegisterCases()
{
    for (const PhotoSize& size : velior::bench::kSliderPhotoSizes) {
        for (std::size_t method = 0; method < velior::kHalftoneNames.size(); ++method) {
            // The threshold mode as the window starts, then with the logo tools on; the other
            // methods with the tools on.
            const bool none = velior::kHalftoneNames[method].method == velior::Halftone::NONE;
            for (const bool tools : none ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
                for (const char* slider : kSliders) {
                    const std::string name = std::string("SliderDrag/") + size.name + "/" +
                                             std::string(velior::kHalftoneNames[method].option) +
                                             (tools ? "+centred+negative/" : "/") + slider;
                    benchmark::RegisterBenchmark(name.c_str(), SliderDrag, Case{&size, method, tools, slider})
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(1);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Budget: a slider movement to a repainted window under %.0f ms (median).\n", kBudgetMs);
    benchmark::Shutdown();
    window.reset();
    return 0;
}
