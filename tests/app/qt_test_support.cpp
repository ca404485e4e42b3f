/*
 * Gives the test program one QApplication for its whole run, and a wait that polls a condition
 * while Qt events go on being handled.
 */
#include "app/qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

namespace velior::test {
namespace {

constexpr std::chrono::milliseconds kEventSlice{5};

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { application = std::make_unique<QApplication>(argc, argv); }
    void TearDown() override { application.reset(); }

private:
    // QApplication keeps referring to argc and argv, so they are members that outlive it.
    int argc = 1;
    char name[16] = "velior-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The last call counts a condition that came true during the final slice.
        if (std::chrono::steady_clock::now() >= end) return done();
        QTest::qWait(static_cast<int>(kEventSlice.count()));
    }
    return true;
}

}  // namespace velior::test
