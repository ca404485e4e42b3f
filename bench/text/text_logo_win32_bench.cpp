// Text logos under Wine, held to the budgets of text_logo_bench: a key press in one of 6 lines to
// the new logo area under 5 ms at any size (the same font file as on Linux, through drive Z:), and
// the font list ready within 300 ms with 500 font files in the system's font folder, each read by
// FreeType for its names (Windows keeps no font cache a program can read).

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "text/installed_fonts.h"
#include "text/typing.h"

namespace {

constexpr double kKeyPressBudgetMs = 5.0;
constexpr double kFontListBudgetMs = 300.0;
constexpr int kFonts = 500;
const char kDejaVuSans[] = "Z:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

int main()
{
    int status = 0;
    for (int size : {12, 24, 28, 40, 100, 0}) {
        const bool fit = size == 0;
        const velior::bench::Presses kept = velior::bench::TypeSixLines(kDejaVuSans, size, fit, false);
        const velior::bench::Presses fresh = velior::bench::TypeSixLines(kDejaVuSans, size, fit, true);
        const bool over = fresh.worst >= kKeyPressBudgetMs;
        status |= over ? 1 : 0;
        std::printf("key press, 6 lines at %s: median %.3f ms, worst %.3f ms; from a fresh rasteriser worst %.3f ms "
                    "(budget %.0f ms)%s\n",
                    fit ? "fit to width" : (std::to_string(size) + " dots").c_str(), kept.median, kept.worst,
                    fresh.worst, kKeyPressBudgetMs, over ? "  OVER BUDGET" : "");
    }

    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::filesystem::path folder = std::filesystem::path(windows) / L"Fonts";
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> sources;
    for (const char* source : {"Z:/usr/share/fonts/truetype/dejavu", "Z:/usr/share/fonts/truetype/paratype"})
        for (const auto& entry : std::filesystem::directory_iterator(source)) sources.push_back(entry.path());
    std::vector<std::filesystem::path> copies;
    for (int i = 0; i < kFonts; ++i) {
        copies.push_back(folder / ("velior-bench-" + std::to_string(i) + ".ttf"));
        std::filesystem::copy_file(sources[i % sources.size()], copies.back(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const auto start = std::chrono::steady_clock::now();
    const std::size_t faces = velior::ListInstalledFonts().size();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const auto& copy : copies) std::filesystem::remove(copy);
    const bool over = ms >= kFontListBudgetMs;
    status |= over ? 1 : 0;
    std::printf("font list, %d font files in the font folder (%zu faces listed): %.1f ms (budget %.0f ms)%s\n", kFonts,
                faces, ms, kFontListBudgetMs, over ? "  OVER BUDGET" : "");
    return status;
}
