#pragma once
// What the benchmarks under Wine are given by scripts/bench.sh through the environment: the
// Windows program to run, Wine's COM port (VELIOR_WINE_PORT) and the link it stands for
// (VELIOR_WINE_LINK), the modem-line library (VELIOR_MODEM_LINES) and wine64 (VELIOR_WINE64).

#include <filesystem>
#include <optional>
#include <string>

namespace velior::bench {

struct WineBench {
    std::string program;  // Linux path of the .exe
    std::string port;     // COMn
    std::string link;
    std::string modemLines;
    std::string wine;
};

// The value of an environment variable; nullopt when it is unset or empty.
std::optional<std::string> Environment(const char* name);

// The setting with the program named by programVariable. Nullopt, with the reason in why, when
// something is missing or Wine's port is not the benchmark's link: then nothing may run, since
// any other port would be a serial device of the machine.
std::optional<WineBench> ReadWineBench(const char* programVariable, std::string& why);

// A Linux path as Wine's programs name it: the root is drive Z:.
std::string WinePath(const std::filesystem::path& path);

}  // namespace velior::bench
