// The write dialog against the simulated register on a pseudo-terminal: a whole write and the next
// register after it, an incomplete one, a silent register and another try, closing during a write
// (asked first), Enter on a list, the tab order, and a port that cannot be opened; each outcome
// shown as the core says (ShownAs, DialogMessage, NextWriteAfter).

#include "app/save_ecr_logo_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QKeyEvent>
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
#include "sim/simulated_register.h"
#include "support/state_home.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kWriteLimit = 10s;  // far beyond any write here

// A logo of `rows` dot rows with a diagonal, as the window would hand it over.
WriteOffer LogoWrite(int rows, EcrModel model)
{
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
    void TearDown() override { unsetenv("VELIOR_COM1"); }

    // Starts a register and makes COM1 stand for it.
    void StartRegister(sim::SimulatorOptions options = {})
    {
        simulated = std::make_unique<sim::SimulatedRegister>(std::move(options));
        ASSERT_TRUE(simulated->Start()) << simulated->StartError().message();
        setenv("VELIOR_COM1", simulated->DevicePath().c_str(), 1);
    }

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
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The commands of the last write the register received with its end sequence.
    std::vector<std::string> ReceivedCommands() const
    {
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

// After the success the dialog stays open and ready for the next register: "Записать" asks the
// Z-report question again ("No" writes nothing) and then writes to the register now chosen.
TEST_F(WriteDialogTest, WholeWriteFillsTheBarReportsSuccessThenWritesTheNextRegisterAfterTheQuestion)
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

    // The next register, number 03, on the same cable.
    options.ecrNumbers = Ecrs("03");
    StartRegister(options);
    Child<QComboBox>(*dialog, "ecrNumberList")->setCurrentText(QStringLiteral("03"));
    const QString question = QString::fromStdString(ZReportQuestion());
    prompts.answer = QMessageBox::No;
    write->click();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].icon, QMessageBox::Question);
    EXPECT_EQ(prompts.messages[1].text, question);
    EXPECT_EQ(prompts.messages[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(write->isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(simulated->Snapshot().frames, 0) << "nothing written after No";

    prompts.answer = QMessageBox::Yes;
    write->click();
    EXPECT_FALSE(write->isEnabled());
    EXPECT_EQ(bar->value(), 0) << "the first write's full bar goes";
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 4; }, kWriteLimit));
    EXPECT_EQ(prompts.messages[2].text, question);
    EXPECT_EQ(prompts.messages[3].text, QString::fromUtf8(strings::kWriteSucceeded));
    EXPECT_TRUE(WaitUntil([&] { return ReceivedCommands() == commands; }, kRegisterRecordLimit));
    EXPECT_TRUE(write->isEnabled());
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

// A write that ends short, by an unanswered or refused command or by a line lost part of the way
// (which then cannot take the end sequence either), gives its own text with what the register now
// holds and what to check, never the success text; a lost line ends the write at once.
TEST_F(WriteDialogTest, WriteThatEndsShortGivesItsTextNotSuccess)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        int rows;
        QString text;
        int steps;
    };
    const QString partLeft = QStringLiteral(" В ЭККА осталась только часть логотипа: запишите его еще раз.\n");
    const QString cable = QStringLiteral("Проверьте кабель.");
    const std::vector<Case> cases = {
        {"command 2 unanswered", {.noAnswer = 2}, 3,
         "Логотип записан не полностью: ЭККА не ответил на 1 из 4 команд." + partLeft + cable, 3},
        {"command 2 refused", {.nakOn = 2}, 3,
         "Логотип записан не полностью: ЭККА отклонил 1 из 4 команд." + partLeft + cable, 3},
        {"line lost after command 2", {.hangUpAfter = 2}, 30,
         "Логотип записан не полностью: связь с ЭККА прервана до конца записи. Записано 2 из 31 команд." + partLeft +
             QStringLiteral("Проверьте, что кабель и адаптер подключены, а ЭККА включен."),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatorOptions options;
        options.faults = c.faults;
        StartRegister(options);
        prompts.messages.clear();
        auto dialog = OpenDialog(LogoWrite(c.rows, EcrModel::QS480A));

        Child<QPushButton>(*dialog, "writeButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));

        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
        ExpectTextThenJournal(prompts.messages[0].text, c.text);
        EXPECT_EQ(Child<QProgressBar>(*dialog, "progressBar")->value(), c.steps);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(Child<QPushButton>(*dialog, "writeButton")->isEnabled());
    }
}

TEST_F(WriteDialogTest, SilentRegisterTimesOutSaysWhatToCheckAndTheSameDialogTriesAgain)
{
    sim::SimulatorOptions options;
    options.faults.silent = true;
    StartRegister(options);
    writeTimeout = 1000ms;
    const WriteOffer offer = LogoWrite(20, EcrModel::QS480B);
    auto dialog = OpenDialog(offer);
    auto* write = Child<QPushButton>(*dialog, "writeButton");

    const auto pressed = std::chrono::steady_clock::now();
    write->click();
    ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));
    const auto shownAfter = std::chrono::steady_clock::now() - pressed;

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
    ExpectTextThenJournal(prompts.messages[0].text,
                          QStringLiteral("Время ожидания ответа от ЭККА истекло. Записано 0 из 21 команд.\n") +
                              QString::fromUtf8(strings::kCheckSettingsInDialog));
    // The time-out, then at most one pass: 500 ms for the wake-up and 300 ms of pauses.
    EXPECT_GE(shownAfter, writeTimeout);
    EXPECT_LT(shownAfter, writeTimeout + 800ms + 500ms);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(write->isEnabled());
    EXPECT_TRUE(PortReusable());

    // The register answers now (the cable put right): the same dialog writes, with no question.
    StartRegister();
    write->click();
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, kWriteLimit));
    EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
    EXPECT_TRUE(WaitUntil([&] { return ReceivedCommands() == offer.commands; }, kRegisterRecordLimit));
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

TEST_F(WriteDialogTest, ClosingDuringAWriteAndAnsweringNoLetsTheWriteGoOn)
{
    StartRegister();
    const WriteOffer offer = LogoWrite(5, EcrModel::QS480B);
    auto dialog = OpenDialog(offer);
    auto* bar = Child<QProgressBar>(*dialog, "progressBar");
    Child<QPushButton>(*dialog, "writeButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 1; }, kWriteLimit));

    prompts.answer = QMessageBox::No;
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, kWriteLimit));
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kStopWriteQuestion));
    EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
    EXPECT_TRUE(WaitUntil([&] { return ReceivedCommands() == offer.commands; }, kRegisterRecordLimit));

    // Over: closing asks nothing more.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(WriteDialogTest, PortThatCannotBeOpenedIsNamedAndAnotherCanBeTried)
{
    setenv("VELIOR_COM1", "/dev/velior-test-no-such-port", 1);
    auto dialog = OpenDialog(LogoWrite(1, EcrModel::QS480B));
    auto* write = Child<QPushButton>(*dialog, "writeButton");

    write->click();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Critical);
    EXPECT_THAT(prompts.messages[0].text.toStdString(), HasSubstr("COM1"));
    EXPECT_THAT(prompts.messages[0].text.toStdString(), HasSubstr("/dev/velior-test-no-such-port"));
    EXPECT_TRUE(write->isEnabled());
    EXPECT_EQ(Child<QProgressBar>(*dialog, "progressBar")->value(), 0);

    StartRegister();
    write->click();
    ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, kWriteLimit));
    EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
}

// "Найти ЭККА" from the dialog's choices: at the choice in one probe, or after the other speeds of 01;
// the lists then show what was found, and "Записать" is disabled while the search runs.
TEST_F(WriteDialogTest, FindSetsTheListsToTheRegisterFound)
{
    struct Case {
        const char* name;
        const char* numbers;
        std::uint32_t speed;
        const char* chosenSpeed;
        const char* chosenNumber;
        std::chrono::milliseconds limit;
    };
    const std::vector<Case> cases = {
        {"at the choice", "03", 9600, "9600", "03", 600ms},
        {"01 at another speed", "01", 38400, "4800", "01", 5 * 500ms + 300ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        sim::SimulatorOptions options;
        options.ecrNumbers = Ecrs(c.numbers);
        options.speed = c.speed;
        StartRegister(options);
        auto dialog = OpenDialog(LogoWrite(3, EcrModel::QS480A));
        auto* write = Child<QPushButton>(*dialog, "writeButton");
        auto* find = Child<QPushButton>(*dialog, "findButton");
        auto* speeds = Child<QComboBox>(*dialog, "speedList");
        auto* numbers = Child<QComboBox>(*dialog, "ecrNumberList");
        speeds->setCurrentText(QString::fromLatin1(c.chosenSpeed));
        numbers->setCurrentText(QString::fromLatin1(c.chosenNumber));

        const auto pressed = std::chrono::steady_clock::now();
        find->click();
        EXPECT_FALSE(write->isEnabled());
        EXPECT_FALSE(find->isEnabled());
        ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, kWriteLimit));
        EXPECT_LT(std::chrono::steady_clock::now() - pressed, c.limit);

        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(prompts.messages[0].text,
                  QString::fromUtf8("ЭККА № %1 найден: COM1, %2 бит/с.").arg(QString::fromLatin1(c.numbers)).arg(c.speed));
        EXPECT_EQ(Child<QComboBox>(*dialog, "portList")->currentText(), QStringLiteral("COM1"));
        EXPECT_EQ(speeds->currentText(), QString::number(c.speed));
        EXPECT_EQ(numbers->currentText(), QString::fromLatin1(c.numbers));
        EXPECT_TRUE(write->isEnabled());
        EXPECT_EQ(simulated->Snapshot().frames, 0);

        // The write that follows goes to the register found.
        write->click();
        ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, kWriteLimit));
        EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
    }
}

TEST_F(WriteDialogTest, ClosingStopsTheSearchWithinOneProbeAndFreesThePort)
{
    sim::SimulatorOptions options;
    options.faults.silent = true;
    StartRegister(options);
    auto dialog = OpenDialog(LogoWrite(3, EcrModel::QS480A));
    auto* bar = Child<QProgressBar>(*dialog, "progressBar");
    Child<QPushButton>(*dialog, "findButton")->click();
    EXPECT_GE(bar->maximum(), 800);
    ASSERT_TRUE(WaitUntil([&] { return bar->value() >= 2; }, kWriteLimit));
    EXPECT_THAT(bar->toolTip().toStdString(), HasSubstr("осталось не более"));

    const auto pressed = std::chrono::steady_clock::now();
    dialog->reject();
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 600ms);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(PortReusable());
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace velior::test
