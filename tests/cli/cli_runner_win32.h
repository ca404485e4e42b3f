#pragma once
// Runs the built velior-cli.exe as a process (Windows) and collects what it printed, as bytes.

#include <optional>
#include <string>
#include <vector>

#include "support/register_output_win32.h"  // HostPath

namespace velior::test {

struct CliRun {
    int exitCode = -1;  // -1 when it could not start or did not end in time
    std::string out;
    std::string err;
};

// arguments are UTF-8. input: a file given as standard input; the null device when absent.
CliRun RunCli(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt);

// A new empty folder for one test, removed when the object goes; its path is UTF-8.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return folder + "\\" + name; }

private:
    std::string folder;
};

std::optional<std::string> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace velior::test
