#pragma once
// For the window tests: a QApplication for the whole test program (set up by linking
// qt_test_support.cpp) and a wait that keeps the event loop turning.

#include <chrono>
#include <functional>

namespace velior::test {

// Processes events until done() holds or timeout passes; returns done()'s last verdict.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// How long a test waits for the simulated register to record a write the window has already
// reported: the register reads the end sequence on a thread of its own, which a busy machine may
// not run for a while after the writer has closed the port. The wait ends as soon as it is there.
inline constexpr std::chrono::seconds kRegisterRecordLimit{30};

}  // namespace velior::test
