/*
 * Turns a count of finished items into progress output. On a terminal each Update redraws one line
 * through a carriage return, and Finish closes it; elsewhere each Update writes a full line.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <string>

#include "lang/translate.h"

namespace velior::cli {
namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::size_t total, std::ostream& out, bool terminal)
    : total(total), out(out), terminal(terminal), start(std::chrono::steady_clock::now())
{
}

void ProgressBar::Update(std::size_t done)
{
    // A total of zero counts as complete, which also avoids dividing by zero.
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    char line[160];
    if (!terminal) {
        std::snprintf(line, sizeof line, Tr("Записано команд: %zu из %zu (%d%%)"), done, total, percent);
        out << line << "\n" << std::flush;
        return;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::string left = "--:--";
    if (done > 0 && done < total) {
        // Assumes the average pace so far: 10 of 40 done in 5 s leaves 5 * 30 / 10 = 15 s.
        const auto remaining = elapsed * static_cast<long>(total - done) / static_cast<long>(done);
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", seconds / 60, seconds % 60);
        left = buffer;
    } else if (done >= total) {
        left = "0:00";
    }
    const int filled = total == 0 ? kBarWidth : static_cast<int>(done * kBarWidth / total);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    // The trailing space wipes the leftover character when the time shortens from 10:00 to 9:59.
    std::snprintf(line, sizeof line, Tr("[%s] %zu/%zu %3d%%  осталось %s "), bar.c_str(), done, total, percent,
                  left.c_str());
    out << "\r" << line << std::flush;
    drawn = true;
}

void ProgressBar::Finish()
{
    if (drawn) out << '\n';
    drawn = false;
}

}  // namespace velior::cli
