#pragma once
// The Windows side of with_register.sh, for tests under Wine: paths of the build machine, and what
// the simulated register printed (VELIOR_REGISTER_LOG) compared with a previewed logo.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velior::test {

// A path of the build machine as this program can open it: under Wine a Linux path is on drive Z:.
std::string HostPath(const std::string& path);

using Dots = std::vector<std::string>;  // one row a string, '#' black and '.' white

// What the register printed once a write has ended: its logo (read back from its drawing, two by
// two dots to a character) and the summary line.
struct RegisterReport {
    Dots logo;
    std::string summary;
};

// Waits a few seconds for the register's word that a write has ended; nullopt if it does not come.
std::optional<RegisterReport> WaitForRegisterReport();

// A binary PBM (P4) as rows of text art; nullopt for anything else.
std::optional<Dots> ReadPbm(const std::string& bytes);

std::size_t BlackDots(const Dots& dots);

// Success when received has the rows of shown, dot for dot; otherwise names the first row that differs.
testing::AssertionResult SameDots(const Dots& received, const Dots& shown);

}  // namespace velior::test
