#pragma once
// What several benchmarks measure with: medians, child processes, the process's memory figures.

#include <string>
#include <vector>

namespace velior::bench {

double Median(std::vector<double> samples);

// Runs a program to its end, its output to stdoutPath when given (else inherited); returns its
// exit status, or -1 when it could not start or did not exit normally.
int RunProgram(const std::vector<std::string>& argv, const char* stdoutPath = nullptr);

// A "Vm..." field of /proc/self/status in kB, such as "VmRSS:" (resident now) or "VmHWM:" (the
// resident peak); -1 when it cannot be read.
long StatusKilobytes(const char* field);

// Starts the resident peak afresh from the resident size now.
void ResetPeakMemory();

// The path of the running program, to start it again as a measuring child.
std::string SelfPath();

}  // namespace velior::bench
