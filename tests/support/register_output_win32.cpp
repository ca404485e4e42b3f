/*
 * Brings the simulated register's log and a preview bitmap to one form, rows of '#' and '.', so
 * that they can be compared. WaitForRegisterReport polls the log until its closing line is there,
 * then picks out the logo and the summary. ReadPbm unpacks the bitmap, and SameDots sets the two
 * results against each other row by row.
 */
#include "support/register_output_win32.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace velior::test {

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
    // The u8string makes the path read these bytes as UTF-8; Windows would take a plain string in
    // its ANSI code page.
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    // 100 tries 50 ms apart, about 5 s in all. Each opens the file afresh, and a log that does not
    // exist yet reads as empty text.
    for (int wait = 0; wait < 100; ++wait) {
        std::ifstream in(file, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        if (text.find("Запись окончена") != std::string::npos) {
            RegisterReport report;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("Запись окончена", 0) == 0)
                    report.summary = line;
                else if (!line.empty() && line.find_first_not_of("#.") == std::string::npos)
                    report.logo.push_back(line);
            }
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
