#include "support/register_output_win32.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

namespace velior::test {
namespace {

// The register draws two columns by two rows of dots to a character: the dots of each character,
// as bits (upper left 8, upper right 4, lower left 2, lower right 1).
const std::map<std::string, int>& CellDots()
{
    static const std::map<std::string, int> cells = {
        {" ", 0},       {"\u2597", 1},  {"\u2596", 2},  {"\u2584", 3},  {"\u259D", 4},  {"\u2590", 5},
        {"\u259E", 6},  {"\u259F", 7},  {"\u2598", 8},  {"\u259A", 9},  {"\u258C", 10}, {"\u2599", 11},
        {"\u2580", 12}, {"\u259C", 13}, {"\u259B", 14}, {"\u2588", 15},
    };
    return cells;
}

// The two rows of dots a line of the drawing shows; false when the line is not one.
bool AddDrawnRows(const std::string& line, Dots& dots)
{
    if (line.empty()) return false;
    std::string upper, lower;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = static_cast<unsigned char>(line[at]) < 0x80 ? 1 : 3;
        const auto cell = CellDots().find(line.substr(at, length));
        if (cell == CellDots().end()) return false;
        upper += (cell->second & 8) ? '#' : '.';
        upper += (cell->second & 4) ? '#' : '.';
        lower += (cell->second & 2) ? '#' : '.';
        lower += (cell->second & 1) ? '#' : '.';
        at += length;
    }
    dots.push_back(upper);
    dots.push_back(lower);
    return true;
}

}  // namespace

std::string HostPath(const std::string& path)
{
    // /tmp/a.log becomes Z:\tmp\a.log; an empty path or one without a leading slash passes
    // unchanged.
    if (path.empty() || path.front() != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

std::optional<RegisterReport> WaitForRegisterReport()
{
    const char* log = std::getenv("VELIOR_REGISTER_LOG");
    if (log == nullptr) return std::nullopt;
    const std::string path = HostPath(log);
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    for (int wait = 0; wait < 100; ++wait) {
        std::ifstream in(file, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        // The register's output reaches the file in blocks: its summary counts once its line has ended.
        const std::size_t ended = text.find("Запись окончена");
        if (ended != std::string::npos && text.find('\n', ended) != std::string::npos) {
            RegisterReport report;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("Запись окончена", 0) == 0)
                    report.summary = line;
                else
                    AddDrawnRows(line, report.logo);
            }
            // An odd height leaves the drawing's last line a lower row of white that no command sent.
            const std::size_t of = report.summary.find(" из ");
            if (of != std::string::npos &&
                report.logo.size() == std::strtoul(report.summary.c_str() + of + 4, nullptr, 10) + 1)
                report.logo.pop_back();
            return report;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::optional<Dots> ReadPbm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int width = 0, height = 0;
    if (!(in >> magic >> width >> height) || magic != "P4" || width <= 0 || height <= 0) return std::nullopt;
    in.get();  // the one whitespace before the raster
    // Each row fills whole bytes: a width of 10 takes (10 + 7) / 8 = 2, the last 6 bits unused.
    const int rowBytes = (width + 7) / 8;
    Dots dots;
    for (int y = 0; y < height; ++y) {
        std::string packed(static_cast<std::size_t>(rowBytes), '\0');
        if (!in.read(packed.data(), rowBytes)) return std::nullopt;
        std::string row;
        // The leftmost dot is the highest bit and a set bit is black: x = 9 is bit 6 of byte 1.
        for (int x = 0; x < width; ++x)
            row += (static_cast<unsigned char>(packed[x / 8]) >> (7 - x % 8)) & 1 ? '#' : '.';
        dots.push_back(row);
    }
    return dots;
}

std::size_t BlackDots(const Dots& dots)
{
    std::size_t black = 0;
    for (const std::string& row : dots) black += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
    return black;
}

testing::AssertionResult SameDots(const Dots& received, const Dots& shown)
{
    // Equal row counts keep shown[y] in range below.
    if (received.size() != shown.size())
        return testing::AssertionFailure() << received.size() << " rows received, " << shown.size() << " shown";
    for (std::size_t y = 0; y < received.size(); ++y) {
        if (received[y] != shown[y])
            return testing::AssertionFailure() << "row " << y << " received\n  " << received[y] << "\nshown\n  " << shown[y];
    }
    return testing::AssertionSuccess();
}

}  // namespace velior::test
