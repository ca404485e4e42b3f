/*
 * Collects a Wine benchmark's setting from environment variables and hands it out only when all
 * are set and the prefix's COM port symlink names the expected link.
 */
#include "wine_bench.h"

#include <cstdlib>

namespace velior::bench {

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<WineBench> ReadWineBench(const char* programVariable, std::string& why)
{
    const auto program = Environment(programVariable);
    const auto port = Environment("VELIOR_WINE_PORT");
    const auto link = Environment("VELIOR_WINE_LINK");
    const auto modemLines = Environment("VELIOR_MODEM_LINES");
    const auto wine = Environment("VELIOR_WINE64");
    if (!program || !port || !link || !modemLines || !wine) {
        why = std::string("needs the Wine prefix and ") + programVariable + ": run through scripts/bench.sh";
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path wineLink =
        std::filesystem::path(Environment("WINEPREFIX").value_or("")) / "dosdevices" / ("com" + port->substr(3));
    // COM5 is looked up as dosdevices/com5. A failed read yields an empty path, which cannot equal
    // the non-empty link, so a missing symlink is refused too.
    if (std::filesystem::read_symlink(wineLink, error) != *link) {
        why = "Wine's port is not the benchmark's link";
        return std::nullopt;
    }
    return WineBench{*program, *port, *link, *modemLines, *wine};
}

std::string WinePath(const std::filesystem::path& path)
{
    // /tmp/a.exe becomes Z:\tmp\a.exe. The path must be absolute, since a relative one would
    // follow the drive letter without a root.
    std::string windows = "Z:" + path.string();
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

}  // namespace velior::bench
