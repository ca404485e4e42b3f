// velior-cli send against the simulated register on a pseudo-terminal: outcomes and exit codes.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "cli/cli_runner.h"
#include "link/serial_port_ex.h"
#include "sim/simulated_register.h"

namespace velior::test {
namespace {

// What the register should have received from CommandFile(): the same three commands without line
// ends and without the empty line.
const std::vector<std::string> kCommands{"W5;1;1;2;;;;;;;", "W136;1;255;240;", "W136;2;170;160;"};

// The tests start a simulated register, run the program on its device and then compare two
// accounts: what the program said and returned, and what the register recorded. StartRegister()
// has to come before Device() or Send(Device()), because there is no simulator until then.
class SendTest : public ::testing::Test {
protected:
    QString CommandFile()
    {
        // Closed when the function returns, so the commands are on disk before the program opens
        // them. Each call writes the same bytes to the same path and can be repeated freely.
        QFile file(dir.filePath("commands.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // CR LF and LF line ends and an empty line: none of them is part of a command.
        file.write("W5;1;1;2;;;;;;;\r\nW136;1;255;240;\n\nW136;2;170;160;\n");
        return file.fileName();
    }

    void StartRegister(sim::FaultOptions faults = {})
    {
        sim::SimulatorOptions options;
        options.faults = faults;
        // A second call replaces the previous register, which gives the looping tests fresh
        // counters and a new device for each pass.
        simulator = std::make_unique<sim::SimulatedRegister>(options);
        ASSERT_TRUE(simulator->Start());
    }

    CliRun Send(const QString& port, QStringList extra = {})
    {
        // With no terminal to ask on, the program refuses to write unless --yes is given.
        return RunCli(QStringList{"send", CommandFile(), "--port", port, "--yes"} + extra);
    }

    // Read afresh on each call, since the path belongs to the register started last.
    QString Device() const { return QString::fromStdString(simulator->DevicePath()); }

    QTemporaryDir dir;
    std::unique_ptr<sim::SimulatedRegister> simulator;
};

TEST_F(SendTest, EveryCommandAnsweredEndsWithSuccess)
{
    StartRegister();
    const CliRun run = Send(Device(), {"--wake-once", "--speed", "128000"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Программирование логотипа завершено успешно.")) << run.err.toStdString();

    // The register keeps its record on its own side of the line, so the test waits for the
    // finished write before taking the snapshot.
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    const auto state = simulator->Snapshot();
    // Stops the test here if no write was recorded, since the lines below read through this
    // optional.
    ASSERT_TRUE(state.last.has_value());
    EXPECT_EQ(state.last->commands, kCommands);
    // One wake-up for three commands is the effect of --wake-once.
    EXPECT_EQ(state.last->wakeUps, 1);
}

// As `velior-cli script logo.png | velior-cli send - ...` does it.
TEST_F(SendTest, CommandsFromAPipe)
{
    StartRegister();
    QProcess process;
    process.start(QStringLiteral(VELIOR_CLI_PATH), {"send", "-", "--port", Device(), "--yes", "--wake-once"});
    ASSERT_TRUE(process.waitForStarted());
    process.write("W5;1;1;2;;;;;;;\nW136;1;255;240;\nW136;2;170;160;\n");
    // Gives the program the end of its input; with the pipe left open it would go on waiting for
    // more commands.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    EXPECT_EQ(simulator->Snapshot().last->commands, kCommands);
}

TEST_F(SendTest, ComNameResolvesThroughTheEnvironmentAndWakesBeforeEveryCommand)
{
    StartRegister();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Ties the name COM5 to the simulated device for this one process.
    environment.insert("VELIOR_COM5", Device());
    const CliRun run = RunCli({"send", CommandFile(), "--port", "COM5", "--yes", "--ecr", "01"}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    // Three commands without --wake-once take three wake-ups.
    EXPECT_EQ(simulator->Snapshot().last->wakeUps, 3);
}

TEST_F(SendTest, RefusedCommandEndsIncompleteButTheRestAreSent)
{
    // The register refuses the second of the three commands.
    StartRegister({.nakOn = 2});
    const CliRun run = Send(Device(), {"--wake-once"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Логотип записан не полностью: ЭККА отклонил 1 из 3 команд."))
        << run.err.toStdString();
    ASSERT_TRUE(simulator->WaitForWrites(1, kRegisterRecordLimit));
    const auto state = simulator->Snapshot();
    // Three frames for three commands: the refused one is not sent again, and the third still
    // follows it.
    EXPECT_EQ(state.frames, 3);
    // The write is closed with the end sequence even though a command was refused, unlike a write
    // that is cancelled or cut off.
    EXPECT_EQ(state.writesEnded, 1);
}

// Every reply comes 20 ms after its deadline. A late reply must not be taken as the answer to the
// request after it: what send counts as answered is what the register answered, here nothing.
TEST_F(SendTest, LateRepliesAreNotCountedForLaterRequests)
{
    // With the 20 ms named above, a delay of 520 ms means a deadline of 500 ms, so a reply falls
    // into the time of the request that follows.
    StartRegister({.noAnswer = 3, .delay = std::chrono::milliseconds(520)});
    QFile file(dir.filePath("six.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int row = 1; row <= 6; ++row) file.write(QByteArray("W136;") + QByteArray::number(row) + ";0;\n");
    file.close();
    const CliRun run = RunCli({"send", file.fileName(), "--port", Device(), "--yes"});
    EXPECT_EQ(run.exitCode, 1);

    // Stays at -1 if no progress line is printed, which cannot equal the register's count, so
    // missing output fails the test too.
    int counted = -1;  // the last count of the progress lines
    for (const QRegularExpressionMatch& match :
         QRegularExpression("Записано команд: (\\d+) из 6").globalMatch(run.err)) {
        counted = match.captured(1).toInt();
    }
    EXPECT_EQ(counted, simulator->Snapshot().commandsAnswered) << run.err.toStdString();
}

TEST_F(SendTest, LineLostBeforeTheEndSequenceEndsIncomplete)
{
    // The line drops after two commands, which is where the 2 out of 3 in the message comes from.
    StartRegister({.hangUpAfter = 2});
    const CliRun run = Send(Device(), {"--wake-once"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Логотип записан не полностью: связь с ЭККА прервана до конца записи. Записано 2 из 3 "
                                 "команд. В ЭККА осталась только часть логотипа: запишите его еще раз.\n"
                                 "Проверьте, что кабель и адаптер подключены, а ЭККА включен.\n"))
        << run.err.toStdString();
    // The program could not send the end sequence, so the register has no finished write to count.
    EXPECT_EQ(simulator->Snapshot().writesEnded, 0);
}

// A write that ends incomplete names its journal last on stderr: in the journal folder (with a
// history line), at --journal FILE (without), or nowhere with --no-journal.
TEST_F(SendTest, JournalOptionsChooseWhereTheJournalGoes)
{
    struct Case {
        const char* name;
        QStringList options;
        QString journal;  // the file named; empty: in the journal folder; "-": none
        bool history;
    };
    const QString state = dir.filePath("state");
    // The program's own folder below XDG_STATE_HOME, which is pointed into the temporary folder so
    // that the journals of whoever runs the tests stay untouched.
    const QString folder = state + "/velior/journal";
    const std::vector<Case> cases = {
        {"the journal folder", {}, "", true},
        {"--journal FILE", {"--journal", dir.filePath("mine.txt")}, dir.filePath("mine.txt"), false},
        {"--no-journal", {"--no-journal"}, "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no state folder. Otherwise the history.csv of the first case would
        // still be there when the later ones check that none was written.
        QDir(state).removeRecursively();
        // A refused command makes the write end incomplete, which is what causes the journal to be
        // named on stderr.
        StartRegister({.nakOn = 2});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", state);
        const CliRun run =
            RunCli(QStringList{"send", CommandFile(), "--port", Device(), "--yes", "--wake-once"} + c.options, environment);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // Trimming removes the final line break, so last() is the last line with text and not an
        // empty string.
        const QStringList lines = run.err.trimmed().split('\n');
        if (c.journal == "-") {
            EXPECT_FALSE(run.err.contains("Журнал")) << run.err.toStdString();
            // The folder itself must not appear, not just the file in it.
            EXPECT_FALSE(QDir(folder).exists());
            continue;
        }
        ASSERT_TRUE(lines.last().startsWith("Журнал обмена: ")) << run.err.toStdString();
        const QString named = lines.last().mid(QString("Журнал обмена: ").size());
        if (c.journal.isEmpty()) {
            EXPECT_EQ(QFileInfo(named).absolutePath(), folder);
        } else {
            EXPECT_EQ(named, c.journal);
        }
        QFile journal(named);
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(journal.readAll());
        // One entry for each command sent, of which the one refused is marked LINK_NAK.
        EXPECT_EQ(text.count("команда: "), 3);
        EXPECT_EQ(text.count("команда: LINK_NAK"), 1);
        EXPECT_TRUE(text.contains("итог: incomplete\n")) << text.toStdString();
        EXPECT_EQ(QFile::exists(folder + "/history.csv"), c.history);
        if (c.history) {
            // The record names the file the commands came from.
            QFile history(folder + "/history.csv");
            ASSERT_TRUE(history.open(QIODevice::ReadOnly));
            const QList<QByteArray> records = history.readAll().split('\n');
            // The header and the record both end in a line break, so splitting there gives two
            // lines and an empty remainder.
            ASSERT_EQ(records.size(), 3);  // the header, the line, nothing after its CRLF
            // The source file is the eighth field, index 7. value() returns an empty array for a
            // shorter record, so that shows up as a failed comparison and not as a read past the
            // end.
            EXPECT_EQ(records[1].split(';').value(7), QFileInfo(CommandFile()).fileName().toUtf8());
        }
    }
}

TEST_F(SendTest, SilentRegisterTimesOutAfterThreeSeconds)
{
    // The register receives but never answers, so the run can end only through the program's own
    // time limit.
    StartRegister({.silent = true});
    // Long enough that the writer would still be at work after 3 s without answers.
    QFile file(dir.filePath("long.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int row = 1; row <= 12; ++row) file.write(QByteArray("W136;") + QByteArray::number(row) + ";0;\n");
    file.close();
    QElapsedTimer timer;
    timer.start();
    const CliRun run = RunCli({"send", file.fileName(), "--port", Device(), "--yes", "--wake-once"});
    const auto elapsed = timer.elapsed();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Время ожидания ответа от ЭККА истекло.")) << run.err.toStdString();
    // 3 s without an answer plus at most the pass under way (two exchanges and the pauses).
    EXPECT_GE(elapsed, 3000);
    // The upper bound is 5300 ms: the 3 s limit, 1300 ms for the pass under way, and 1000 ms of
    // slack, since the timer also covers starting the process.
    EXPECT_LT(elapsed, 3000 + 1300 + 1000);
    EXPECT_EQ(simulator->Snapshot().writesEnded, 0);
}

// Ctrl+C or SIGTERM during a write stop it as a cancel in the window does: after the pass under
// way, without the end sequence, the port released; the count written is said, exit 130.
TEST_F(SendTest, InterruptStopsAfterThePassUnderWayAndSaysHowFarItGot)
{
    QFile file(dir.filePath("long.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Twenty commands, each with its own wake-up, leave enough time for the signal to arrive in
    // the middle of the write.
    for (int row = 1; row <= 20; ++row) file.write(QByteArray("W136;") + QByteArray::number(row) + ";0;\n");
    file.close();
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        StartRegister();
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        // Progress is printed on stderr, so that is the channel to wait on.
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(VELIOR_CLI_PATH), {"send", file.fileName(), "--port", Device(), "--yes"});
        QByteArray err;
        // The signal must come after the write has begun, or there would be no pass under way to
        // finish. The text read so far is kept in err.
        ASSERT_TRUE(WaitForProgress(process, err, 2, 10000)) << err.toStdString();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        // Appended to what was read while waiting, so the message is found wherever the output was
        // split.
        err += process.readAllStandardError();

        // Qt reports a process killed by a signal as CrashExit, so a normal exit shows that the
        // program caught the signal and ended by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        // The same code for both signals, although a shell would report a process killed by
        // SIGTERM as 143.
        EXPECT_EQ(process.exitCode(), 130);
        const QRegularExpressionMatch said =
            QRegularExpression("Запись прервана: записано (\\d+) из 20 команд\\.").match(QString::fromUtf8(err));
        ASSERT_TRUE(said.hasMatch()) << err.toStdString();
        const auto state = simulator->Snapshot();
        // The count told to the user has to match what the register answered, including the pass
        // that was finished after the signal.
        EXPECT_EQ(said.captured(1).toInt(), state.commandsAnswered);
        EXPECT_LT(state.commandsAnswered, 20);
        EXPECT_EQ(state.writesEnded, 0);
        CSerialPortEx port;  // released: the next write can open it
        EXPECT_EQ(port.Open(simulator->DevicePath(), 4800), PORT_OPENED);
    }
}

TEST_F(SendTest, RefusalsBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    const QString file = CommandFile();
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    // The tab is a control character below the printable range, which starts at the space.
    const QString badFile = write("bad.txt", "W136;1;\tx;\n");
    QByteArray manyCommands;
    // One command more than the 10000 that the message names as the limit.
    for (int row = 0; row < 10001; ++row) manyCommands += "W136;1;0;\n";
    // Refused before the port is opened: a port that does not exist would say so instead.
    const QString noPort = dir.filePath("no-such-tty");
    const QString loop = dir.filePath("loop.txt");
    // The link points to itself, so following it never reaches a file and the system gives up with
    // an error.
    QFile::link(loop, loop);
    const std::vector<Case> cases{
        {"missing port", {"send", file, "--port", dir.filePath("no-such-tty"), "--yes"}, 3, "устройство не найдено"},
        {"unknown option", {"send", file, "--port", "COM1", "--fast"}, 2, "неизвестный параметр --fast"},
        {"speed not in the list", {"send", file, "--port", "COM1", "--speed", "1200"}, 2, "--speed"},
        {"ECR number of one digit", {"send", file, "--port", "COM1", "--ecr", "7"}, 2, "--ecr"},
        {"unreadable file", {"send", dir.filePath("none.txt"), "--port", "COM1"}, 2, "нет такого файла или папки"},
        {"a folder", {"send", dir.path(), "--port", "COM1"}, 2, "это папка"},
        {"a link to itself", {"send", loop, "--port", noPort}, 2, "символических ссылок"},
        {"not printable ASCII", {"send", badFile, "--port", "COM1", "--yes"}, 2, "строка 1"},
        {"no terminal and no --yes", {"send", file, "--port", "COM1"}, 2, "--yes"},
        {"a journal file and none",
         {"send", file, "--port", noPort, "--yes", "--journal", dir.filePath("j.txt"), "--no-journal"},
         2,
         "--no-journal"},
        {"empty file", {"send", write("empty.txt", ""), "--port", noPort, "--yes"}, 2, "нет ни одной команды"},
        {"only empty lines",
         {"send", write("blank.txt", "\n\r\n\n"), "--port", noPort, "--yes"},
         2,
         "нет ни одной команды"},
        {"nothing on standard input", {"send", "-", "--port", noPort, "--yes"}, 2, "нет ни одной команды"},
        {"a line longer than any command",
         {"send", write("long.txt", "W5;1;1;2;;;;;;;\n" + QByteArray(1025, '7') + "\n"), "--port", noPort, "--yes"},
         2,
         "строка 2"},
        {"input without end", {"send", "/dev/zero", "--port", noPort, "--yes"}, 2, "строка 1"},
        {"more commands than any logo",
         {"send", write("many.txt", manyCommands), "--port", noPort, "--yes"},
         2,
         "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace velior::test
