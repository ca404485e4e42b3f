// The Qt write dialog as a view of its model (tests/window holds the behaviour): a whole write into
// the simulated register on a pseudo-terminal, every way of closing during a write, the system's
// end, the search and the lists drawn, Enter on a list and the tab order.

#include "app/save_ecr_logo_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <memory>

#include "app/qt_test_support.h"
#include "app/system_end.h"
#include "app/scripted_prompts.h"
#include "picture/command_list.h"
#include "res/strings.h"
#include "settings/layered_settings.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"
#include "support/memory_store.h"
#include "support/state_home.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kWriteLimit = 10s;  // far beyond any write here

// A logo of `rows` dot rows with a diagonal, as the window would hand it over.
WriteOffer LogoWrite(int rows, EcrModel model)
{
    // Row y gets its one black dot at column y, so no row is blank and no two are alike. The rows
    // must not outnumber the columns of the area.
    LogoArea area(kLogoAreaWidth, rows);
    for (int y = 0; y < rows; ++y) area.SetBlack(y, y);
    return OfferWrite(area, model, LogoPlacement::BETWEEN_RECEIPTS);
}

// A failed write's message: its own text, then the line naming its journal, a file that exists.
void ExpectTextThenJournal(const QString& message, const QString& text)
{
    const QString journalLine = text + QStringLiteral("\nЖурнал обмена: ");
    ASSERT_TRUE(message.startsWith(journalLine)) << message.toStdString();
    const QString path = message.mid(journalLine.size());
    EXPECT_FALSE(path.contains('\n'));
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

class WriteDialogTest : public ::testing::Test {
protected:
    // The device path belongs to this test's register, so the next test must not find it in the
    // environment.
    void TearDown() override { unsetenv("VELIOR_COM1"); }

    // Starts a register and makes COM1 stand for it.
    void StartRegister(sim::SimulatorOptions options = {})
    {
        // A test may call this again: the assignment destroys the register before it, and the
        // counts and the last write in Snapshot() then belong to the new one.
        simulated = std::make_unique<sim::SimulatedRegister>(std::move(options));
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
        setenv("VELIOR_COM1", simulated->DevicePath().c_str(), 1);
    }

    // The dialog gets pointers to the fixture's prompts and flag, so it must be gone before the
    // fixture is. The time-out is read here: a test that wants another sets writeTimeout first.
    // The dialog is shown without a modal loop, which leaves the test to turn the events with
    // WaitUntil.
    std::unique_ptr<CSaveECRLogoDlg> OpenDialog(WriteOffer offer)
    {
        WindowServices services;
        services.prompts = &prompts;
        services.write.wakeUpFlag = &wakeUpFlag;
        services.write.answerTimeout = writeTimeout;
        auto dialog = std::make_unique<CSaveECRLogoDlg>(std::move(offer), nullptr, services);
        dialog->show();
        return dialog;
    }

    template <typename Widget>
    static Widget* Child(QWidget& dialog, const char* name)
    {
        // Looked up by object name and type together: a renamed widget, or one of another class,
        // fails here with its name.
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The commands of the last write the register received with its end sequence.
    std::vector<std::string> ReceivedCommands() const
    {
        // One snapshot serves both the check and the read. Until a write has ended the list is
        // empty, so a caller can poll it against the commands it expects.
        const sim::SimulatorSnapshot snapshot = simulated->Snapshot();
        return snapshot.last ? snapshot.last->commands : std::vector<std::string>{};
    }

    // The port is free again: a second open of the same device succeeds.
    bool PortReusable() const
    {
        CSerialPortEx port;
        return port.Open(simulated->DevicePath(), 4800) == PORT_OPENED;
    }

    ScriptedPrompts prompts;
    WakeUpFlag wakeUpFlag;  // fresh for each test: the process's flag would carry over
    std::chrono::milliseconds writeTimeout = kAnswerTimeout;
    std::unique_ptr<sim::SimulatedRegister> simulated;
};

// One whole write into the register, through the widgets: the bar follows it, the success is told,
// the dialog stays open with both buttons enabled again and the port free. (What follows each
// outcome is the model's, tests/window.)
TEST_F(WriteDialogTest, WholeWriteFillsTheBarAndReportsSuccess)
{
    sim::SimulatorOptions options;
    options.ecrNumbers = Ecrs("07");  // answers only a wake-up that carries '0' '7'
    StartRegister(options);
    const WriteOffer offer = LogoWrite(3, EcrModel::QS480A);
    const CommandList& commands = offer.commands;
    auto dialog = OpenDialog(offer);
    auto* bar = Child<QProgressBar>(*dialog, "progressBar");
    auto* write = Child<QPushButton>(*dialog, "writeButton");
    Child<QComboBox>(*dialog, "ecrNumberList")->setCurrentText(QStringLiteral("07"));

    write->click();
    EXPECT_FALSE(write->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kWriteSucceeded));
    EXPECT_EQ(bar->maximum(), static_cast<int>(commands.size()));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(WaitUntil([&] { return ReceivedCommands() == commands; }, kRegisterRecordLimit));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*dialog, "findButton")->isEnabled());
    EXPECT_TRUE(PortReusable());
}

// Enter on a list does nothing, before a write and while one runs: no question, no stop.
TEST_F(WriteDialogTest, EnterOnAListDoesNothing)
{
    StartRegister();
    const WriteOffer offer = LogoWrite(5, EcrModel::QS480B);
    auto dialog = OpenDialog(offer);
    const auto pressEnterOnEachList = [&] {
        for (const char* name : {"portList", "speedList", "ecrNumberList"}) {
            auto* list = Child<QComboBox>(*dialog, name);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(dialog->isVisible()) << name;
        }
    };
    pressEnterOnEachList();
    EXPECT_TRUE(prompts.messages.empty());

    auto* bar = Child<QProgressBar>(*dialog, "progressBar");
    Child<QPushButton>(*dialog, "writeButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 1; }, kWriteLimit));
    pressEnterOnEachList();
    ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kWriteSucceeded));
    EXPECT_TRUE(WaitUntil([&] { return ReceivedCommands() == offer.commands; }, kRegisterRecordLimit));
}

// Tab goes round the controls in the order on screen; the dialog starts on "Записать".
TEST_F(WriteDialogTest, TabGoesRoundInTheOrderOnScreen)
{
    auto dialog = OpenDialog(LogoWrite(1, EcrModel::QS480A));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_EQ(dialog->focusWidget(), Child<QWidget>(*dialog, "writeButton"));
    const std::vector<const char*> order{"closeButton", "portList", "speedList", "ecrNumberList", "findButton",
                                         "writeButton"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(*dialog, name)) << name;
    }
}

// Asked first; on "Yes" the writer stopped, the dialog says how far the write got before it goes.
TEST_F(WriteDialogTest, EveryWayOfClosingDuringAWriteAsksThenStopsFreesThePortAndSaysHowFarItGot)
{
    struct Case {
        const char* name;
        std::function<void(CSaveECRLogoDlg&)> close;
    };
    const std::vector<Case> cases{
        {"close button", [](CSaveECRLogoDlg& d) { d.findChild<QPushButton*>("closeButton")->click(); }},
        {"Escape", [](CSaveECRLogoDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CSaveECRLogoDlg& d) { d.close(); }},
    };
    StartRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        const int writesBefore = simulated->Snapshot().writesEnded;
        const int answeredBefore = simulated->Snapshot().commandsAnswered;
        auto dialog = OpenDialog(LogoWrite(30, EcrModel::QS480B));
        auto* bar = Child<QProgressBar>(*dialog, "progressBar");

        Child<QPushButton>(*dialog, "writeButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 2; }, kWriteLimit));
        bool visibleWhileShown = false;
        prompts.whileShown = [&](const ScriptedPrompts::Message&) { visibleWhileShown = dialog->isVisible(); };
        c.close(*dialog);

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(PortReusable());  // the writer has ended and released it
        QTest::qWait(200);            // nothing more may arrive
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kStopWriteQuestion));
        EXPECT_EQ(prompts.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(prompts.messages[1].icon, QMessageBox::Warning);
        const int answered = simulated->Snapshot().commandsAnswered - answeredBefore;
        ExpectTextThenJournal(prompts.messages[1].text, QString::fromStdString(InterruptedText(answered, 31)));
        EXPECT_TRUE(visibleWhileShown);
        EXPECT_EQ(simulated->Snapshot().writesEnded, writesBefore);  // a stopped write sends no end sequence
    }
}

// The system ends the program during a write (shutdown, logout, the terminal closed): the write is
// stopped as the user's stop does, without asking or telling, the journal and history.csv say so,
// and the program leaves its event loops with 128 + the signal.
TEST_F(WriteDialogTest, SystemEndingTheProgramStopsTheWriteAndRecordsIt)
{
    QTemporaryDir state;
    const StateHome home(state.path().toStdString());
    CSystemEnd systemEnd;
    StartRegister();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int writesBefore = simulated->Snapshot().writesEnded;
        auto dialog = OpenDialog(LogoWrite(30, EcrModel::QS480B));
        auto* bar = Child<QProgressBar>(*dialog, "progressBar");
        Child<QPushButton>(*dialog, "writeButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 2; }, kWriteLimit));

        ASSERT_EQ(::kill(::getpid(), signal), 0);
        ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }, kWriteLimit));

        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(systemEnd.EndedBy(), SIGTERM);  // the first signal is the one told
        EXPECT_TRUE(PortReusable());
        EXPECT_EQ(simulated->Snapshot().writesEnded, writesBefore);  // no end sequence
    }
    QFile history(state.filePath(QStringLiteral("velior/journal/history.csv")));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll().count("stopped"), 2);
    const QStringList journals = QDir(state.filePath(QStringLiteral("velior/journal"))).entryList({"*.txt"});
    ASSERT_EQ(journals.size(), 2);
    for (const QString& name : journals) {
        QFile journal(state.filePath(QStringLiteral("velior/journal/") + name));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_TRUE(journal.readAll().contains("итог: stopped")) << name.toStdString();
    }
}

// The wiring of "Найти ЭККА" and the lists: the search starts from what the lists show, the bar and
// its tooltip draw it, and the lists then show the register found; the label beside the port list
// names the device the chosen name stands for.
TEST_F(WriteDialogTest, FindAndTheListsDrawTheModel)
{
    sim::SimulatorOptions options;
    options.ecrNumbers = Ecrs("03");
    options.speed = 9600;
    StartRegister(options);
    auto dialog = OpenDialog(LogoWrite(3, EcrModel::QS480A));
    auto* write = Child<QPushButton>(*dialog, "writeButton");
    auto* find = Child<QPushButton>(*dialog, "findButton");
    auto* bar = Child<QProgressBar>(*dialog, "progressBar");
    auto* ports = Child<QComboBox>(*dialog, "portList");
    auto* device = Child<QLabel>(*dialog, "portDevice");
    EXPECT_EQ(device->toolTip(), QString::fromStdString(simulated->DevicePath()));
    setenv("VELIOR_COM2", "/dev/velior-test-elsewhere", 1);
    ports->setCurrentText(QStringLiteral("COM2"));
    EXPECT_EQ(device->toolTip(), QStringLiteral("/dev/velior-test-elsewhere"));
    unsetenv("VELIOR_COM2");
    ports->setCurrentText(QStringLiteral("COM98"));
    EXPECT_EQ(device->toolTip(), QStringLiteral("нет устройства"));
    ports->setCurrentText(QStringLiteral("COM1"));
    Child<QComboBox>(*dialog, "speedList")->setCurrentText(QStringLiteral("9600"));
    Child<QComboBox>(*dialog, "ecrNumberList")->setCurrentText(QStringLiteral("03"));

    find->click();
    EXPECT_FALSE(write->isEnabled());
    EXPECT_FALSE(find->isEnabled());
    EXPECT_GE(bar->maximum(), 800);
    EXPECT_THAT(bar->toolTip().toStdString(), HasSubstr("Поиск ЭККА: "));
    ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("ЭККА № 03 найден: COM1, 9600 бит/с."));
    EXPECT_EQ(ports->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(Child<QComboBox>(*dialog, "speedList")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(Child<QComboBox>(*dialog, "ecrNumberList")->currentText(), QStringLiteral("03"));
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(find->isEnabled());
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->toolTip(), QString());
}

// An enforced speed and number: the lists show them and are disabled; the port stays the user's.
TEST_F(WriteDialogTest, EnforcedListsAreShownAndDisabled)
{
    test::MemoryStore policy({{"Speed", 9600}, {"EcrNumber", 7}});
    test::MemoryStore user({{"Speed", 38400}});
    LayeredSettings layered(policy, user, NothingRemembered());
    WindowServices services;
    services.prompts = &prompts;
    services.write.wakeUpFlag = &wakeUpFlag;
    services.settings = &layered;
    CSaveECRLogoDlg dialog(LogoWrite(2, EcrModel::QS480B), nullptr, services);
    dialog.show();
    auto* speed = Child<QComboBox>(dialog, "speedList");
    auto* number = Child<QComboBox>(dialog, "ecrNumberList");
    EXPECT_EQ(speed->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(number->currentText(), QStringLiteral("07"));
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_FALSE(number->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(dialog, "portList")->isEnabled());
}

}  // namespace
}  // namespace velior::test
