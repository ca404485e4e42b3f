// Slider moves and the command list, held to their budgets: a change of display size or threshold
// gives a new logo area in under 1 ms (median) for pictures from 0.1 to 100 megapixels, flat in
// the picture's size, by threshold and by each halftone ("Полутона": Floyd-Steinberg, Atkinson,
// ordered), also with "По центру" and "Негатив" on (then on a picture with transparency, which the
// negative lays over ink); the command list of 200 rows takes under 1 ms.
// "Авто" (Otsu's threshold over the reduced picture of a 24-megapixel photo) takes under 5 ms, and
// "Повернуть" on a 24-megapixel picture under one slider move plus 5 ms, its peak memory still the
// picture's (1.0 x: no copy of it). The reduction that halftones make once per picture is timed too,
// for the record (its budget is held against decoding in picture_load_bench).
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

#include "measure.h"
#include "picture/auto_threshold.h"
#include "picture/command_list.h"
#include "picture/logo_preview.h"

namespace velior {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1.0;
constexpr double kAutoBudgetMs = 5.0;
constexpr double kTurnBudgetOverMoveMs = 5.0;
constexpr double kTurnMemoryBudget = 1.05;  // x the picture: 1.0 within what measuring can tell
constexpr int kPhotoTenths = 240;           // 24 megapixels
constexpr int kMoves = 200;
constexpr std::size_t kCacheSweepBytes = 64 << 20;

// Medians per benchmark name, for the closing summary, with the budget each is held to.
struct Figure {
    double value;
    double budget;
    const char* unit;
};

std::map<std::string, Figure>& Figures()
{
    static std::map<std::string, Figure> figures;
    return figures;
}

double MedianMs(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// A noisy picture of about `tenths` / 10 megapixels at 4:3, opaque or of random alphas; the last
// one made is kept, so the 400 MB of the largest exist once.
const Raster& NoisePicture(int tenths, bool translucent = false)
{
    static int madeTenths = 0;
    static bool madeTranslucent = false;
    static Raster picture;
    if (madeTenths != tenths || madeTranslucent != translucent) {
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
            p = translucent ? state : state | 0xFF000000u;
        }
        picture = Raster::FromPixels(std::move(data), width, height);
        madeTenths = tenths;
        madeTranslucent = translucent;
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

const char* MethodName(Halftone method)
{
    switch (method) {
        case Halftone::NONE:
            return "порог";
        case Halftone::FLOYD_STEINBERG:
            return "Флойд-Стейнберг";
        case Halftone::ATKINSON:
            return "Аткинсон";
        case Halftone::ORDERED:
            return "упорядоченные";
    }
    return "";
}

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One move of a slider, timed on its own: the width and height by a dot, or the threshold.
double TimedMove(LogoPreview& preview, Move move, int step)
{
    const auto start = Clock::now();
    if (move == Move::SIZE)
        preview.SetLogoSize(kLogoAreaWidth - step % 2, kLogoAreaHeight - step % 3);
    else
        preview.SetThreshold(100 + step % 50);
    benchmark::DoNotOptimize(preview.Area());
    return Ms(Clock::now() - start);
}

// centredNegative: "По центру" and "Негатив" on, the picture with transparency.
void SliderMove(benchmark::State& state, Move move, bool cold, Halftone method, bool centredNegative)
{
    const Raster& picture = NoisePicture(static_cast<int>(state.range(0)), centredNegative);
    LogoPreview preview;
    const auto load = Clock::now();
    preview.SetHalftone(method);
    preview.SetCentred(centredNegative);
    preview.SetNegative(centredNegative);
    preview.LoadPicture(picture);
    state.counters["load_ms"] = Ms(Clock::now() - load);
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMoves; ++m, ++step) {
            if (cold) SweepCaches();
            samples.push_back(TimedMove(preview, move, step));
        }
    }
    const double median = MedianMs(samples);
    state.counters["median_ms"] = median;
    char name[128];
    std::snprintf(name, sizeof name, "%s%s: %s, %s, %5.1f МП", MethodName(method),
                  centredNegative ? " + центр, негатив" : "", move == Move::SIZE ? "размер" : "порог",
                  cold ? "холодный" : "тёплый", static_cast<double>(state.range(0)) / 10);
    Figures()[name] = {median, kBudgetMs, "мс"};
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
// move, cold, method, centred and negative
VELIOR_SLIDER_BENCH(size_warm, Move::SIZE, false, Halftone::NONE, false);
VELIOR_SLIDER_BENCH(size_cold, Move::SIZE, true, Halftone::NONE, false);
VELIOR_SLIDER_BENCH(threshold_warm, Move::THRESHOLD, false, Halftone::NONE, false);
VELIOR_SLIDER_BENCH(threshold_cold, Move::THRESHOLD, true, Halftone::NONE, false);
VELIOR_SLIDER_BENCH(threshold_cold_centred_negative, Move::THRESHOLD, true, Halftone::NONE, true);
VELIOR_SLIDER_BENCH(fs_size_warm, Move::SIZE, false, Halftone::FLOYD_STEINBERG, false);
VELIOR_SLIDER_BENCH(fs_size_cold, Move::SIZE, true, Halftone::FLOYD_STEINBERG, false);
VELIOR_SLIDER_BENCH(fs_threshold_warm, Move::THRESHOLD, false, Halftone::FLOYD_STEINBERG, false);
VELIOR_SLIDER_BENCH(fs_threshold_cold, Move::THRESHOLD, true, Halftone::FLOYD_STEINBERG, false);
VELIOR_SLIDER_BENCH(fs_size_cold_centred_negative, Move::SIZE, true, Halftone::FLOYD_STEINBERG, true);
VELIOR_SLIDER_BENCH(atkinson_size_cold, Move::SIZE, true, Halftone::ATKINSON, false);
VELIOR_SLIDER_BENCH(atkinson_threshold_cold, Move::THRESHOLD, true, Halftone::ATKINSON, false);
VELIOR_SLIDER_BENCH(atkinson_size_cold_centred_negative, Move::SIZE, true, Halftone::ATKINSON, true);
VELIOR_SLIDER_BENCH(ordered_size_cold, Move::SIZE, true, Halftone::ORDERED, false);
VELIOR_SLIDER_BENCH(ordered_threshold_cold, Move::THRESHOLD, true, Halftone::ORDERED, false);
VELIOR_SLIDER_BENCH(ordered_size_cold_centred_negative, Move::SIZE, true, Halftone::ORDERED, true);

// "Авто" on the reduced picture of a 24-megapixel photo; the reduction itself, made once per
// picture (and already there when a halftone is on), is given for the record.
void BM_AutoThreshold24Megapixels(benchmark::State& state)
{
    const Raster& picture = NoisePicture(kPhotoTenths);
    const auto reduceStart = Clock::now();
    const ReducedGrey reduced(picture);
    state.counters["reduce_ms"] = Ms(Clock::now() - reduceStart);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(AutoThreshold(reduced));
        samples.push_back(Ms(Clock::now() - start));
    }
    const double median = MedianMs(samples);
    state.counters["median_ms"] = median;
    Figures()["«Авто», 24 МП"] = {median, kAutoBudgetMs, "мс"};
}
BENCHMARK(BM_AutoThreshold24Megapixels)->Iterations(50)->Unit(benchmark::kMillisecond);

// "Повернуть" on a 24-megapixel picture, with each method: the turn's median against the median of
// a cold size move on the same picture, and the peak resident size during the turns against the
// picture's own bytes (the resident size before the turns holds the picture once).
void BM_Turn24Megapixels(benchmark::State& state)
{
    const auto method = static_cast<Halftone>(state.range(0));
    const Raster& picture = NoisePicture(kPhotoTenths);
    LogoPreview preview;
    preview.SetHalftone(method);
    preview.LoadPicture(picture);
    std::vector<double> moves;
    for (int m = 0; m < kMoves; ++m) {
        SweepCaches();
        moves.push_back(TimedMove(preview, Move::SIZE, m));
    }
    const double moveMedian = MedianMs(moves);

    const double pictureKb = static_cast<double>(picture.Stride()) * picture.Height() / 1024;
    const long residentKb = bench::StatusKilobytes("VmRSS:");
    bench::ResetPeakMemory();
    std::vector<double> turns;
    for (auto _ : state) {
        SweepCaches();
        const auto start = Clock::now();
        preview.TurnClockwise();
        benchmark::DoNotOptimize(preview.Area());
        turns.push_back(Ms(Clock::now() - start));
    }
    const double peakRatio = (pictureKb + static_cast<double>(bench::StatusKilobytes("VmHWM:") - residentKb)) / pictureKb;
    const double turnMedian = MedianMs(turns);
    state.counters["median_ms"] = turnMedian;
    state.counters["move_median_ms"] = moveMedian;
    state.counters["peak_x_picture"] = peakRatio;
    const std::string name = std::string("«Повернуть», 24 МП, ") + MethodName(method);
    Figures()[name] = {turnMedian, moveMedian + kTurnBudgetOverMoveMs, "мс"};
    Figures()[name + ", пик памяти"] = {peakRatio, kTurnMemoryBudget, "x снимок"};
}
BENCHMARK(BM_Turn24Megapixels)
    ->Arg(static_cast<int>(Halftone::NONE))
    ->Arg(static_cast<int>(Halftone::FLOYD_STEINBERG))
    ->Arg(static_cast<int>(Halftone::ATKINSON))
    ->Arg(static_cast<int>(Halftone::ORDERED))
    ->Iterations(kMoves)
    ->Unit(benchmark::kMillisecond);

void BM_CommandList200Rows(benchmark::State& state)
{
    const LogoArea area = DrawLogoArea(NoisePicture(10), kLogoAreaWidth, kLogoAreaHeight, 127);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        CommandList list = BuildCommandList(area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS);
        benchmark::DoNotOptimize(list.data());
        samples.push_back(Ms(Clock::now() - start));
    }
    const double median = MedianMs(samples);
    state.counters["median_ms"] = median;
    Figures()["список команд, 200 строк"] = {median, kBudgetMs, "мс"};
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
    std::printf("\nМедианы и бюджеты (машина может быть нагружена другими задачами)\n");
    for (const auto& [name, figure] : velior::Figures()) {
        const bool ok = figure.value < figure.budget;
        withinBudget = withinBudget && ok;
        // Padded by letters, not bytes: the names are Cyrillic.
        const auto letters = std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; });
        std::printf("  %s%*s %8.3f %-8s < %7.3f  %s\n", name.c_str(), static_cast<int>(64 - letters), "", figure.value,
                    figure.unit, figure.budget, ok ? "в бюджете" : "ПРЕВЫШЕН");
    }
    return withinBudget ? 0 : 1;
}
