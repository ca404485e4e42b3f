#pragma once
// What several benchmarks measure with: medians, child processes, the process's memory figures.

#include <string>
#include <vector>

namespace velior::bench {

double Median(std::vector<double> samples);

struct ProgramRun {
    int status = -1;    // the exit status; -1 when it could not start or did not exit normally
    double wallMs = 0;  // from start to end
    double cpuMs = 0;   // user and system time of the program: less moved by other load than wallMs
    long peakKb = 0;    // the program's resident peak
};

// Runs a program to its end, its output to stdoutPath and stderrPath when given (else inherited).
ProgramRun RunTimedProgram(const std::vector<std::string>& argv, const char* stdoutPath = nullptr,
                           const char* stderrPath = nullptr);

// The same, for the exit status alone.
int RunProgram(const std::vector<std::string>& argv, const char* stdoutPath = nullptr);

// A "Vm..." field of /proc/self/status in kB, such as "VmRSS:" (resident now) or "VmHWM:" (the
// resident peak); -1 when it cannot be read.
long StatusKilobytes(const char* field);

// Starts the resident peak afresh from the resident size now.
void ResetPeakMemory();

// The path of the running program, to start it again as a measuring child.
std::string SelfPath();

}  // namespace velior::bench
