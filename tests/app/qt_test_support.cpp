#include "app/qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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
        if (std::chrono::steady_clock::now() >= end) return done();
        QTest::qWait(static_cast<int>(kEventSlice.count()));
    }
    return true;
}

namespace {

const QString kEntrySeparator = QStringLiteral(" — ");

QString NameOfEntry(const QString& entry)
{
    const qsizetype at = entry.indexOf(kEntrySeparator);
    return at < 0 ? entry : entry.left(at);
}

}  // namespace

void ChoosePort(QComboBox& list, const QString& name)
{
    for (int i = 0; i < list.count(); ++i) {
        if (NameOfEntry(list.itemText(i)) == name) {
            list.setCurrentIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no entry for " << name.toStdString();
}

QString ChosenPort(const QComboBox& list)
{
    return NameOfEntry(list.currentText());
}

}  // namespace velior::test
