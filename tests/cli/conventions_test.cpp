// What every velior-cli command shares: -h and --help, --version, value names in the help, help
// lines under 80 columns, "-" for standard input wherever a file is read, the hint lines of the
// port and time-out failures, and a bash completion that offers exactly the options the help shows.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>
#include <vector>

#include "cli/cli_runner.h"
#include "platform/port_names.h"
#include "sim/simulated_register.h"

namespace velior::test {
namespace {

const QStringList kCommands{"script", "preview", "send", "write", "find", "simulate", "ports", "fonts"};
const QString kPortsHint = QStringLiteral("Список портов: velior-cli ports");
const QString kFirstCommandHint = QStringLiteral("Проверьте номер ЭККА (--ecr), скорость (--speed) и кабель.");

// A file that can't be opened marks the test as failed but doesn't stop it; the caller goes on
// with empty bytes.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The options a help text lists: the names that begin its option lines.
std::set<QString> HelpOptions(const QString& help)
{
    std::set<QString> options;
    // An option counts when its line starts with exactly two spaces, so one mentioned inside a
    // description is passed over. A line beginning "  -h, --help" gives both names, the short one
    // through the first group.
    static const QRegularExpression line(QStringLiteral("^  (-h, )?(--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(help); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.hasCaptured(1)) options.insert(QStringLiteral("-h"));
        options.insert(found.captured(2));
    }
    return options;
}

// What the bash completion offers for the words typed so far (the last one is being completed).
std::set<QString> Completions(const QStringList& words,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QString array;
    for (const QString& word : words) array += QLatin1Char('\'') + word + QStringLiteral("' ");
    const QString script = QStringLiteral(
                               "source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _velior_cli; "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(QStringLiteral(VELIOR_COMPLETION_PATH), array)
                               .arg(words.size() - 1);
    QProcess bash;
    bash.setProcessEnvironment(environment);
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), script});
    EXPECT_TRUE(bash.waitForFinished(10000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    std::set<QString> offered;
    for (const QString& item : QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        offered.insert(item);
    return offered;
}

TEST(CliConventionsTest, EveryCommandHasShortAndLongHelpUnderEightyColumnsAndVersion)
{
    // The empty name stands for the program without a command, so the top-level help and version
    // go through the same checks.
    for (const QString& command : QStringList{QString()} + kCommands) {
        SCOPED_TRACE(command.toStdString());
        const QStringList prefix = command.isEmpty() ? QStringList{} : QStringList{command};
        const CliRun help = RunCli(prefix + QStringList{"--help"});
        const CliRun shortHelp = RunCli(prefix + QStringList{"-h"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(shortHelp.exitCode, 0);
        EXPECT_EQ(shortHelp.out, help.out);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Использование: velior-cli ") + command))
            << help.out.toStdString();
        // The size is taken after decoding from UTF-8, so a Cyrillic letter counts as one column
        // and not as two bytes; 79 is the longest line allowed.
        for (const QString& line : help.out.split('\n')) EXPECT_LT(line.size(), 80) << line.toStdString();

        const CliRun version = RunCli(prefix + QStringList{"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // The version is written out here, so this line has to change together with the program's
        // version.
        EXPECT_EQ(version.out, QStringLiteral("Velior 1.0.0.1\n"));
        if (!command.isEmpty()) {
            EXPECT_TRUE(HelpOptions(help.out).contains(QStringLiteral("--version")));
            EXPECT_TRUE(HelpOptions(help.out).contains(QStringLiteral("-h")));
        }
    }
}

TEST(CliConventionsTest, HelpNamesWhatEachValueIs)
{
    struct Case {
        const char* command;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases{
        {"script", {"script [PICTURE]", "--model A|B", "--placement 0-3", "--threshold 0-255", "--text LINE"}},
        {"preview", {"preview [PICTURE]", "--output FILE", "--width 0-192", "--height 0-200", "--font NAME|FILE"}},
        {"send", {"send FILE", "--port PORT", "--speed BAUD", "--ecr NN"}},
        {"write", {"write [PICTURE]", "--port PORT", "--speed BAUD", "--ecr NN", "--font-size 6-200"}},
        {"simulate", {"--ecr NN", "--save FILE", "--link PATH", "--delay MS", "--nak-on K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun help = RunCli({QString::fromLatin1(c.command), "--help"});
        for (const char* shown : c.shown) EXPECT_TRUE(help.out.contains(QString::fromLatin1(shown))) << shown;
    }
    // Only a write has a history line for --journal FILE to leave out; a search never writes one.
    EXPECT_TRUE(RunCli({"write", "--help"}).out.contains("без строки в history.csv"));
    EXPECT_FALSE(RunCli({"find", "--help"}).out.contains("history.csv"));
}

TEST(CliConventionsTest, DashReadsThePictureOrTheCommandsFromStandardInput)
{
    QTemporaryDir dir;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 30; x += 3) image.setPixel(x, x % 20, qRgb(0, 0, 0));
    const QString picture = dir.filePath("logo.png");
    ASSERT_TRUE(image.save(picture));

    const CliRun fromFile = RunCli({"script", picture, "--height", "20"});
    const CliRun fromPipe =
        RunCli({"script", "-", "--height", "20"}, QProcessEnvironment::systemEnvironment(), ReadFile(picture));
    EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.err.toStdString();
    EXPECT_EQ(fromPipe.out, fromFile.out);
    ASSERT_FALSE(fromFile.out.isEmpty());

    const CliRun preview = RunCli({"preview", "-", "--output", dir.filePath("dots.pbm")},
                                  QProcessEnvironment::systemEnvironment(), ReadFile(picture));
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("dots.pbm")));

    const CliRun notPicture =
        RunCli({"script", "-"}, QProcessEnvironment::systemEnvironment(), QByteArray("no picture here"));
    EXPECT_EQ(notPicture.exitCode, 2);
    EXPECT_TRUE(notPicture.err.contains(QStringLiteral("стандартный ввод"))) << notPicture.err.toStdString();

    sim::SimulatedRegister simulated;
    ASSERT_TRUE(simulated.Start());
    const CliRun sent =
        RunCli({"send", "-", "--port", QString::fromStdString(simulated.DevicePath()), "--yes", "--wake-once"},
               QProcessEnvironment::systemEnvironment(), QByteArray("W5;1;1;1;;;;;;;\nW136;1;0;\n"));
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    ASSERT_TRUE(simulated.WaitForWrites(1, kRegisterRecordLimit));
    EXPECT_EQ(simulated.Snapshot().last->commands, (std::vector<std::string>{"W5;1;1;1;;;;;;;", "W136;1;0;"}));
}

// What a failed write printed before the line naming its journal, which comes last.
QString BeforeJournalLine(const QString& err)
{
    const qsizetype line = err.lastIndexOf(QStringLiteral("\nЖурнал обмена: "));
    return line < 0 ? err : err.left(line + 1);
}

TEST(CliConventionsTest, HintLinesUnderPortAndFirstCommandFailures)
{
    QTemporaryDir dir;
    const QString commands = dir.filePath("commands.txt");
    QFile file(commands);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Long enough that the writer is still at work when 3 s have passed without an answer.
    for (int row = 1; row <= 12; ++row) file.write(QByteArray("W136;") + QByteArray::number(row) + ";0;\n");
    file.close();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VELIOR_COM99"));

    const CliRun noSuchCom = RunCli({"send", commands, "--port", "COM99", "--yes"}, environment);
    EXPECT_EQ(noSuchCom.exitCode, 3);
    EXPECT_TRUE(BeforeJournalLine(noSuchCom.err).endsWith(kPortsHint + QLatin1Char('\n'))) << noSuchCom.err.toStdString();
    // A device path names its device: what is wrong is said without the list.
    const CliRun noSuchPath = RunCli({"send", commands, "--port", dir.filePath("tty-gone"), "--yes"}, environment);
    EXPECT_EQ(noSuchPath.exitCode, 3);
    EXPECT_FALSE(noSuchPath.err.contains(kPortsHint));

    sim::SimulatorOptions silent;
    silent.faults.silent = true;
    sim::SimulatedRegister simulated(silent);
    ASSERT_TRUE(simulated.Start());
    const CliRun timedOut =
        RunCli({"send", commands, "--port", QString::fromStdString(simulated.DevicePath()), "--yes"}, environment);
    EXPECT_EQ(timedOut.exitCode, 1);
    EXPECT_TRUE(BeforeJournalLine(timedOut.err).endsWith(QStringLiteral("Время ожидания ответа от ЭККА истекло. Записано 0 из 12 команд.\n") + kFirstCommandHint +
                                      QLatin1Char('\n')))
        << timedOut.err.toStdString();
}

// "no" is the user's choice, not bad usage: exit 1 with a word, and nothing sent. The question needs
// a terminal: script(1) gives the program one and types the answer into it.
TEST(CliConventionsTest, DecliningTheZReportQuestionSaysSoAndExits1)
{
    QTemporaryDir dir;
    const QString commands = dir.filePath("commands.txt");
    QFile file(commands);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("W136;1;0;\n");
    file.close();
    // script hands this text to a shell, so the paths are put in single quotes.
    const QString command = QStringLiteral("'%1' send '%2' --port '%3'")
                                .arg(QStringLiteral(VELIOR_CLI_PATH), commands, dir.filePath("tty-never-opened"));

    QProcess script;
    // With -e, script exits with the program's own code, which is checked below; -q leaves out its
    // own start and end notices, and /dev/null takes the session record.
    script.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(script.waitForStarted());
    script.write("нет\n");
    ASSERT_TRUE(script.waitForFinished(20000));
    // On a terminal the program's standard output and error arrive as one stream, so the question
    // and the cancellation are both looked for here.
    const QString console = QString::fromUtf8(script.readAllStandardOutput());
    EXPECT_EQ(script.exitCode(), 1) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("Продолжить?"))) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("Запись отменена."))) << console.toStdString();
    // The device doesn't exist, so an attempt to open it would be expected to show its name in an
    // error.
    EXPECT_FALSE(console.contains(QStringLiteral("tty-never-opened"))) << "the port was tried";
}

// Only the names that lead to a device, each with it; COMn set to nothing present is left out.
TEST(CliConventionsTest, PortsListsOnlyTheNamesThatLeadToADevice)
{
    QTemporaryDir dir;
    // A plain file takes the place of the serial device: the listing needs a path that exists, and
    // nothing is sent to it.
    const QString device = dir.filePath("tty-here");
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Names set on the machine would add lines of their own, so all 99 are cleared before two are
    // set: COM98 to a file that exists, COM99 to one that doesn't.
    for (int n = 1; n <= 99; ++n) environment.remove(QStringLiteral("VELIOR_COM%1").arg(n));
    environment.insert(QStringLiteral("VELIOR_COM98"), device);
    environment.insert(QStringLiteral("VELIOR_COM99"), dir.filePath("tty-gone"));

    const CliRun ports = RunCli({"ports"}, environment);
    EXPECT_EQ(ports.exitCode, 0) << ports.err.toStdString();
    EXPECT_TRUE(ports.out.contains(QStringLiteral("COM98 ") + device + QLatin1Char('\n'))) << ports.out.toStdString();
    EXPECT_FALSE(ports.out.contains(QStringLiteral("COM99"))) << ports.out.toStdString();
    EXPECT_FALSE(ports.out.contains(QStringLiteral("нет\n"))) << "a name without a device was listed";
    // The help says how the names find their devices here: on Linux through VELIOR_COMn.
    EXPECT_TRUE(RunCli({"ports", "--help"}).out.contains(QStringLiteral("VELIOR_COMn")));
}

// The ports present are one list: a name whose device is missing is left out, two names of one
// device are one port; and with none present, ports and find say so in the same words.
TEST(CliConventionsTest, PortsAndFindOfferTheSamePortsPresent)
{
    QTemporaryDir dir;
    auto environment = QProcessEnvironment::systemEnvironment();
    for (int n = 1; n <= 99; ++n) environment.insert(QStringLiteral("VELIOR_COM%1").arg(n), dir.filePath("none"));
    const CliRun none = RunCli({"ports"}, environment);
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.startsWith(QString::fromUtf8(kNoPortsText))) << none.out.toStdString();
    const CliRun noneToFind = RunCli({"find"}, environment);
    EXPECT_EQ(noneToFind.exitCode, 3) << noneToFind.err.toStdString();
    EXPECT_TRUE(noneToFind.err.startsWith(QString::fromUtf8(kNoPortsText))) << noneToFind.err.toStdString();

    environment.insert(QStringLiteral("VELIOR_COM2"), QStringLiteral("/dev/ptmx"));
    environment.insert(QStringLiteral("VELIOR_COM3"), QStringLiteral("/dev/ptmx"));
    const CliRun ports = RunCli({"ports"}, environment);
    EXPECT_EQ(ports.out, QStringLiteral("COM2  /dev/ptmx\n"));
}

TEST(CliConventionsTest, BashCompletionOffersTheCommandsAndExactlyTheOptionsOfTheirHelp)
{
    std::set<QString> commands;
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
    for (auto match = commandLine.globalMatch(RunCli({"--help"}).out); match.hasNext();)
        commands.insert(match.next().captured(1));
    EXPECT_EQ(commands, std::set<QString>(kCommands.begin(), kCommands.end()));
    std::set<QString> expected = commands;
    expected.insert({QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--version")});
    EXPECT_EQ(Completions({"velior-cli", ""}), expected);

    for (const QString& command : kCommands) {
        SCOPED_TRACE(command.toStdString());
        const std::set<QString> helpOptions = HelpOptions(RunCli({command, "--help"}).out);
        ASSERT_FALSE(helpOptions.empty());
        // An option added to a command needs its place in res/bash-completion/velior-cli too.
        EXPECT_EQ(Completions({"velior-cli", command, "-"}), helpOptions);
    }
    EXPECT_EQ(Completions({"velior-cli", "write", "--model", ""}), (std::set<QString>{"A", "B"}));
    EXPECT_EQ(Completions({"velior-cli", "preview", "--align", ""}), (std::set<QString>{"left", "center", "right"}));
}

// --port offers the COM names that `velior-cli ports` lists, and none when it lists none. The
// machine's own serial devices are hidden: every COMn is set to a device that does not exist, but
// for the ones a case gives a file of its own that does (two names of one device are one port).
TEST(CliConventionsTest, BashCompletionOffersThePortsPresent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        std::vector<int> present;
        QString typed;
        std::set<QString> offered;
    };
    const Case cases[] = {
        {{3, 12}, "", {"COM3", "COM12"}},
        {{3, 12}, "COM1", {"COM12"}},
        {{3, 12}, "COM9", {}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", QFileInfo(QStringLiteral(VELIOR_CLI_PATH)).path() + ":" + environment.value("PATH"));
        for (int n = 1; n <= 99; ++n) environment.insert(QStringLiteral("VELIOR_COM%1").arg(n), dir.filePath("none"));
        for (int n : c.present) {
            const QString adapter = dir.filePath(QStringLiteral("adapter%1").arg(n));
            QFile(adapter).open(QIODevice::WriteOnly);
            environment.insert(QStringLiteral("VELIOR_COM%1").arg(n), adapter);
        }
        EXPECT_EQ(Completions({"velior-cli", "send", "--port", c.typed}, environment), c.offered)
            << c.present.size() << " present, typed '" << c.typed.toStdString() << "'";
    }
}

}  // namespace
}  // namespace velior::test
