#pragma once
// For the window tests: a QApplication for the whole test program (set up by linking
// qt_test_support.cpp) and a wait that keeps the event loop turning.

#include <chrono>
#include <functional>

namespace velior::test {

// Processes events until done() holds or timeout passes; returns done()'s last verdict.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace velior::test
