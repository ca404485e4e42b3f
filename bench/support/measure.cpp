/*
 * Measures other programs and this process through the kernel's own accounts. A child is timed
 * from before its spawn until it is reaped, and wait4 supplies its CPU time and peak memory in the
 * same step. This process's memory figures come from /proc/self, where the peak can be reset
 * before the measured work and read after it.
 */
#include "measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

extern char** environ;

namespace velior::bench {

double Median(std::vector<double> samples)
{
    // With an even count this gives the upper of the two middle values, not their mean: 1, 2, 3, 4
    // gives 3.
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

ProgramRun RunTimedProgram(const std::vector<std::string>& argv, const char* stdoutPath, const char* stderrPath)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stderrPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    // Nonzero is an error number: there is no child to wait for, and the defaults stand, status -1
    // and zero times.
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, so it is repeated until the child is reaped and its usage
    // filled in.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
    };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int RunProgram(const std::vector<std::string>& argv, const char* stdoutPath)
{
    return RunTimedProgram(argv, stdoutPath).status;
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The field must open the line; stol skips the blanks after it and stops at the unit, so
    // "VmRSS:   1234 kB" gives 1234.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

void ResetPeakMemory()
{
    // "5" sets the peak resident size to the resident size now (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string SelfPath()
{
    char target[4096];
    const ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string("/proc/self/exe");
}

}  // namespace velior::bench
