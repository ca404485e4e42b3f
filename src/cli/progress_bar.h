#pragma once
// Progress of a write on stderr: a bar with count, percent and time left on a terminal, plain
// lines otherwise (logs, pipes).

#include <chrono>
#include <cstddef>
#include <ostream>

namespace velior::cli {

class ProgressBar {
public:
    // terminal: whether out is shown on a terminal, where the bar redraws itself in one line.
    ProgressBar(std::size_t total, std::ostream& out, bool terminal);
    void Update(std::size_t done);
    void Finish();  // ends the bar's line so that the outcome text stands on its own

private:
    std::size_t total;
    std::ostream& out;
    bool terminal;
    bool drawn = false;
    std::chrono::steady_clock::time_point start;
};

}  // namespace velior::cli
