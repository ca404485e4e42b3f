#include "cli/progress_bar.h"

#include <unistd.h>

#include <string>

namespace velior::cli {
namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::size_t total, std::FILE* out)
    : total(total), out(out), terminal(isatty(fileno(out)) != 0), start(std::chrono::steady_clock::now())
{
}

void ProgressBar::Update(std::size_t done)
{
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    if (!terminal) {
        std::fprintf(out, "Записано команд: %zu из %zu (%d%%)\n", done, total, percent);
        std::fflush(out);
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::string left = "--:--";
    if (done > 0 && done < total) {
        const auto remaining = elapsed * static_cast<long>(total - done) / static_cast<long>(done);
        const long seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", seconds / 60, seconds % 60);
        left = buffer;
    } else if (done >= total) {
        left = "0:00";
    }
    const int filled = total == 0 ? kBarWidth : static_cast<int>(done * kBarWidth / total);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    std::fprintf(out, "\r[%s] %zu/%zu %3d%%  осталось %s ", bar.c_str(), done, total, percent, left.c_str());
    std::fflush(out);
    drawn = true;
}

void ProgressBar::Finish()
{
    if (drawn) std::fputc('\n', out);
    drawn = false;
}

}  // namespace velior::cli
