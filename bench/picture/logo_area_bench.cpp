// Slider moves and the command list, held to their budgets: a change of display size or threshold
// gives a new logo area in under 1 ms (median) for pictures from 0.1 to 100 megapixels, flat in
// the picture's size, by threshold and by dithering ("Полутона"); the command list of 200 rows
// takes under 1 ms. The reduction that dithering makes once per picture is timed too, for the
// record (its budget is held against decoding in picture_load_bench).
//
// Every move is timed on its own. "cold" moves first sweep a buffer larger than the caches, so the
// picture's sampled pixels come from memory, as after a pause between two slider moves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "picture/command_list.h"
#include "picture/logo_preview.h"

namespace velior {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1.0;
constexpr int kMoves = 200;
constexpr std::size_t kCacheSweepBytes = 64 << 20;

// Medians per benchmark name, for the closing summary.
std::map<std::string, double>& Medians()
{
    static std::map<std::string, double> medians;
    return medians;
}

double MedianMs(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// A noisy picture of about `tenths` / 10 megapixels at 4:3; the last one made is kept, so the
// 400 MB of the largest exist once.
const Raster& NoisePicture(int tenths)
{
    static int madeTenths = 0;
    static Raster picture;
    if (madeTenths != tenths) {
        picture = Raster();
        const double pixels = tenths * 100000.0;
        const int width = static_cast<int>(std::sqrt(pixels * 4 / 3));
        const int height = static_cast<int>(pixels / width);
        std::vector<Argb> data(static_cast<std::size_t>(width) * height);
        std::uint32_t state = 2463534242u;
        for (Argb& p : data) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            p = state | 0xFF000000u;
        }
        picture = Raster::FromPixels(std::move(data), width, height);
        madeTenths = tenths;
    }
    return picture;
}

void SweepCaches()
{
    static std::vector<std::uint8_t> sweep(kCacheSweepBytes);
    for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<std::uint8_t>(sweep[i] + 1);
    benchmark::DoNotOptimize(sweep.data());
}

enum class Move { SIZE, THRESHOLD };

void SliderMove(benchmark::State& state, Move move, bool cold, bool dither)
{
    const Raster& picture = NoisePicture(static_cast<int>(state.range(0)));
    LogoPreview preview;
    const auto load = Clock::now();
    preview.SetDither(dither);
    preview.LoadPicture(picture);
    state.counters["load_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - load).count();
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMoves; ++m, ++step) {
            if (cold) SweepCaches();
            const auto start = Clock::now();
            if (move == Move::SIZE)
                preview.SetLogoSize(kLogoAreaWidth - step % 2, kLogoAreaHeight - step % 3);
            else
                preview.SetThreshold(100 + step % 50);
            benchmark::DoNotOptimize(preview.Area());
            samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    const double median = MedianMs(samples);
    state.counters["median_ms"] = median;
    char name[96];
    std::snprintf(name, sizeof name, "%s%s, %s, %5.1f МП", dither ? "полутона, " : "",
                  move == Move::SIZE ? "размер" : "порог", cold ? "холодный" : "тёплый",
                  static_cast<double>(state.range(0)) / 10);
    Medians()[name] = median;
}

// Arguments: tenths of a megapixel.
#define VELIOR_SLIDER_BENCH(name, ...)               \
    BENCHMARK_CAPTURE(SliderMove, name, __VA_ARGS__) \
        ->Arg(1)                                     \
        ->Arg(10)                                    \
        ->Arg(100)                                   \
        ->Arg(1000)                                  \
        ->Iterations(1)                              \
        ->Unit(benchmark::kMillisecond)
// move, cold, dither
VELIOR_SLIDER_BENCH(size_warm, Move::SIZE, false, false);
VELIOR_SLIDER_BENCH(size_cold, Move::SIZE, true, false);
VELIOR_SLIDER_BENCH(threshold_warm, Move::THRESHOLD, false, false);
VELIOR_SLIDER_BENCH(threshold_cold, Move::THRESHOLD, true, false);
VELIOR_SLIDER_BENCH(dither_size_warm, Move::SIZE, false, true);
VELIOR_SLIDER_BENCH(dither_size_cold, Move::SIZE, true, true);
VELIOR_SLIDER_BENCH(dither_threshold_warm, Move::THRESHOLD, false, true);
VELIOR_SLIDER_BENCH(dither_threshold_cold, Move::THRESHOLD, true, true);

void BM_CommandList200Rows(benchmark::State& state)
{
    const LogoArea area = DrawLogoArea(NoisePicture(10), kLogoAreaWidth, kLogoAreaHeight, 127);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        CommandList list = BuildCommandList(area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS);
        benchmark::DoNotOptimize(list.data());
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double median = MedianMs(samples);
    state.counters["median_ms"] = median;
    Medians()["список команд, 200 строк"] = median;
}
BENCHMARK(BM_CommandList200Rows)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velior

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool withinBudget = true;
    std::printf(
        "\nБюджет: новая область логотипа (порог и полутона) и список команд из 200 строк — медиана меньше "
        "%.1f мс\n",
        velior::kBudgetMs);
    for (const auto& [name, median] : velior::Medians()) {
        const bool ok = median < velior::kBudgetMs;
        withinBudget = withinBudget && ok;
        std::printf("  %-42s %8.3f мс  %s\n", name.c_str(), median, ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    return withinBudget ? 0 : 1;
}
