// Text logos held to their budgets: a key press (one letter more in one of 6 lines) to the new logo
// area in under 5 ms at any size, with the glyphs drawn so far kept and, for the record, from a
// fresh rasteriser (the first press after the font changed); and the font list ready within 300 ms
// with 500 fonts installed: velior-cli fonts, start to end, against a fontconfig configuration of
// its own over a folder of 500 font files (copies of the Debian fonts), its cache made once as
// installing fonts makes it, and for the record without a cache.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "measure.h"
#include "text/typing.h"

namespace velior {
namespace {

constexpr double kKeyPressBudgetMs = 5.0;
constexpr double kFontListBudgetMs = 300.0;
constexpr int kFonts = 500;
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
void BM_KeyPress(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const bool fit = size == 0;
    bench::Presses kept;
    bench::Presses fresh;
    for (auto _ : state) {
        kept = bench::TypeSixLines(kDejaVuSans, size, fit, false);
        fresh = bench::TypeSixLines(kDejaVuSans, size, fit, true);
    }
    state.counters["median_ms"] = kept.median;
    state.counters["worst_ms"] = kept.worst;
    state.counters["fresh_worst_ms"] = fresh.worst;
    std::printf("key press, 6 lines at %s: median %.3f ms, worst %.3f ms; from a fresh rasteriser worst %.3f ms "
                "(budget %.0f ms)%s\n",
                fit ? "fit to width" : (std::to_string(size) + " dots").c_str(), kept.median, kept.worst, fresh.worst,
                kKeyPressBudgetMs, fresh.worst < kKeyPressBudgetMs ? "" : "  OVER BUDGET");
}
// 0: fit to width (the sizes tried in turn); the rest as dots. At 40 and 100 six lines no longer
// fit the 200 rows: the press ends at the message, after the same layout.
BENCHMARK(BM_KeyPress)->Arg(12)->Arg(24)->Arg(28)->Arg(40)->Arg(100)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// A folder of kFonts font files and a fontconfig configuration that knows only it.
std::filesystem::path MakeFontFolder()
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "velior-bench-fonts";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "fonts");
    std::vector<std::filesystem::path> sources;
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/paratype"})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (int i = 0; i < kFonts; ++i)
        std::filesystem::copy_file(sources[i % sources.size()],
                                   root / "fonts" / ("font" + std::to_string(i) + sources[i % sources.size()].extension().string()));
    std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       << "<fontconfig><dir>" << (root / "fonts").string() << "</dir><cachedir>"
                                       << (root / "cache").string() << "</cachedir></fontconfig>\n";
    return root;
}

void BM_FontList(benchmark::State& state)
{
#ifdef VELIOR_CLI_PATH
    const std::filesystem::path root = MakeFontFolder();
    setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
    const std::string listed = (root / "listed.txt").string();
    double uncached = 0;
    std::vector<double> cached;
    for (auto _ : state) {
        std::filesystem::remove_all(root / "cache");
        uncached = bench::RunTimedProgram({VELIOR_CLI_PATH, "fonts"}, listed.c_str()).wallMs;
        for (int run = 0; run < 9; ++run) cached.push_back(bench::RunTimedProgram({VELIOR_CLI_PATH, "fonts"}, listed.c_str()).wallMs);
    }
    int lines = 0;
    std::ifstream list(listed);
    for (std::string line; std::getline(list, line);) ++lines;
    const double median = bench::Median(cached);
    state.counters["cached_ms"] = median;
    state.counters["uncached_ms"] = uncached;
    std::printf("font list, %d font files (%d faces listed): velior-cli fonts %.1f ms median with fontconfig's cache, "
                "%.1f ms without one (budget %.0f ms)%s\n",
                kFonts, lines, median, uncached, kFontListBudgetMs, median < kFontListBudgetMs ? "" : "  OVER BUDGET");
    unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(root);
#else
    state.SkipWithError("needs velior-cli");
#endif
}
BENCHMARK(BM_FontList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velior

BENCHMARK_MAIN();
