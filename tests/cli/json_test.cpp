// velior-cli --json run as a process, against the simulated register on pseudo-terminals: whatever
// the command and however it ends, stdout holds JSON Lines only, progress before the one result
// line, whose exit is the process's exit code and whose outcome is the stable key of that end.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "cli/cli_runner.h"
#include "cli/json_lines.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

using nlohmann::json;

const QString kPicture = QStringLiteral(VELIOR_SAMPLE_LOGO);
// Commands that must be refused before the port is touched are given this path as well: an attempt
// to open it would end with 3, so an exit code of 2 also proves the order of the checks.
const QString kNoSuchPort = QStringLiteral("/dev/velior-test-no-such-port");

// One finished run with its stdout already split into progress lines and the result. Tests that
// start the process themselves fill run by hand and may leave err empty.
struct JsonRun {
    CliRun run;
    std::vector<json> progress;
    json result;
};

// Needs run.out and run.exitCode filled in first. A fatal failure inside ReadJsonLines returns
// from that helper alone, so callers wrap this call in ASSERT_NO_FATAL_FAILURE; otherwise they
// would go on with a null result and at() would throw.
void ReadLines(JsonRun& parsed)
{
    JsonLines lines;
    ReadJsonLines(parsed.run.out.toStdString(), parsed.run.exitCode, lines);
    parsed.progress = std::move(lines.progress);
    parsed.result = std::move(lines.result);
}

// Drops VELIOR_COM1 to VELIOR_COM99 from the inherited environment, so COM names set on the
// machine that runs the tests cannot change which ports a case sees.
QProcessEnvironment WithoutComNames()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (int n = 1; n <= 99; ++n) environment.remove(QStringLiteral("VELIOR_COM%1").arg(n));
    return environment;
}

// The answered counts of a write's progress: from 0, rising, up to the result's.
void ExpectCountsUpTo(const JsonRun& parsed)
{
    // An empty list has no front() or back(), so the check stops here.
    ASSERT_FALSE(parsed.progress.empty());
    EXPECT_EQ(parsed.progress.front().at("answered"), 0);
    for (std::size_t i = 0; i < parsed.progress.size(); ++i) {
        // The total is fixed from the first line on. The counts must rise strictly, so 0, 1, 3
        // would pass and 0, 1, 1 would not: a line that brings no new answer is a failure.
        EXPECT_EQ(parsed.progress[i].at("total"), parsed.result.at("total"));
        if (i > 0) {
            EXPECT_LT(parsed.progress[i - 1].at("answered"), parsed.progress[i].at("answered"));
        }
    }
    EXPECT_EQ(parsed.progress.back().at("answered"), parsed.result.at("answered"));
}

class JsonTest : public ::testing::Test {
protected:
    // Writes the bytes to a file in the test's folder and returns its full path. The QFile is
    // closed when the function returns, so the content is on disk before a command reads it. Using
    // a name twice in one test replaces the earlier content.
    QString File(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A new folder for each test, removed together with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

// Runs a table of commands, one process per row, and compares exit code and outcome key. A row's
// own check then looks at the fields that belong to that ending.
TEST_F(JsonTest, EveryEndIsOneResultLineWithTheExitCodeAndItsKey)
{
    // Three commands, so that refusing the second one leaves a command on both sides of it.
    const QString commands = File("commands.txt", "W5;1;1;2;;;;;;;\nW136;1;255;240;\nW136;2;170;160;\n");
    QByteArray rows;  // long enough that a silent register times out before the writer is through
    for (int row = 1; row <= 12; ++row) rows += "W136;" + QByteArray::number(row) + ";0;\n";
    const QString longer = File("long.txt", rows);
    // Appends to the same rows: long.txt was already written with 12 of them, and forty.txt gets
    // those 12 and 28 more.
    for (int row = 13; row <= 40; ++row) rows += "W136;" + QByteArray::number(row) + ";0;\n";
    const QString forty = File("forty.txt", rows);  // with a wake-up each, 12 s: past the time-out after any loss
    // Blank lines alone hold no command, which must count as bad input, not as an empty list that
    // succeeds.
    const QString empty = File("empty.txt", "\n\n");
    // Begins with the PNG signature, so the file looks like a picture by its first bytes and fails
    // when it is decoded.
    const QString broken = File("broken.png", "\x89PNG\r\n\x1a\n not a picture");
    const QString output = dir.filePath("logo.png");

    struct Case {
        const char* name;
        // An empty {} in the table means that no register is started. A register without faults
        // has to be written as sim::FaultOptions{}.
        std::optional<sim::FaultOptions> faults;  // a register on {port}, with these faults
        QStringList arguments;                    // --json is added at the end
        int exitCode;
        const char* outcome;
        // May be left out of a row; the loop tests it before the call, since calling an empty
        // std::function throws.
        std::function<void(const JsonRun&, const QString& device)> check = {};
    };
    // The rows are built before the first one runs. A check that captures by reference, like the
    // one for preview, relies on the test's locals, which outlive the loop.
    const std::vector<Case> cases = {
        {"script", {}, {"script", kPicture, "--height", "5"}, 0, "succeeded",
         [](const JsonRun& parsed, const QString&) {
             // The same list as without --json.
             const QStringList lines = RunCli({"script", kPicture, "--height", "5"}).out.split('\n', Qt::SkipEmptyParts);
             const json& listed = parsed.result.at("commands");
             // A picture of height 5 gives six commands, one more than its rows. The same sum
             // gives 3 for the write of height 2 further down.
             ASSERT_EQ(listed.size(), 6u);
             for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(listed.at(i), lines[i].toStdString());
             // No --threshold was passed, so this is the default, reported all the same.
             EXPECT_EQ(parsed.result.at("threshold"), 127);
         }},
        // The level "auto" chose, told on stderr for people, is in the result for scripts.
        {"script, threshold auto", {}, {"script", kPicture, "--height", "5", "--threshold", "auto"}, 0, "succeeded",
         [](const JsonRun& parsed, const QString&) {
             const QString told = QStringLiteral("Порог яркости (auto): ");
             const qsizetype at = parsed.run.err.indexOf(told);
             // Stops this check before the text is cut at a position of -1.
             ASSERT_GE(at, 0) << parsed.run.err.toStdString();
             // Takes what follows the label up to the end of that line: from "Порог яркости
             // (auto): 140" it would read 140.
             const int level = parsed.run.err.mid(at + told.size()).section('\n', 0, 0).toInt();
             EXPECT_EQ(parsed.result.at("threshold"), level);
         }},
        {"preview", {}, {"preview", kPicture, "--output", output}, 0, "succeeded",
         [&](const JsonRun& parsed, const QString&) {
             EXPECT_EQ(parsed.result.at("output"), output.toStdString());
             EXPECT_TRUE(QFile::exists(output));
         }},
        {"write", sim::FaultOptions{}, {"write", kPicture, "--port", "{port}", "--height", "2", "--yes"}, 0,
         "succeeded",
         [](const JsonRun& parsed, const QString& device) {
             const json& result = parsed.result;
             // The port was given as a path, so port and device are the same text here; the next
             // case shows them apart.
             EXPECT_EQ(result.at("port"), device.toStdString());
             EXPECT_EQ(result.at("device"), device.toStdString());
             // Neither --speed nor --ecr was passed: 4800 and 01 are the defaults, and the result
             // states them.
             EXPECT_EQ(result.at("speed"), 4800);
             EXPECT_EQ(result.at("ecr"), "01");
             EXPECT_EQ(result.at("answered"), 3);
             EXPECT_EQ(result.at("total"), 3);
             EXPECT_EQ(result.at("message"), "Программирование логотипа завершено успешно.");
             ExpectCountsUpTo(parsed);
         }},
        // A COM name: the result names the device it stands for.
        {"send by COM name", sim::FaultOptions{}, {"send", commands, "--port", "COM7", "--speed", "9600", "--yes"}, 0,
         "succeeded",
         [](const JsonRun& parsed, const QString& device) {
             // COM7 leads to the device through VELIOR_COM7, which the loop below sets for each
             // case that has a register.
             EXPECT_EQ(parsed.result.at("port"), "COM7");
             EXPECT_EQ(parsed.result.at("device"), device.toStdString());
             EXPECT_EQ(parsed.result.at("speed"), 9600);
             ExpectCountsUpTo(parsed);
         }},
        {"incomplete", sim::FaultOptions{.nakOn = 2}, {"send", commands, "--port", "{port}", "--yes", "--wake-once"}, 1,
         "incomplete",
         [](const JsonRun& parsed, const QString&) {
             // One refusal in a list of three: answered stays at 2 while total is still 3, so a
             // script can see the gap without reading the message.
             EXPECT_EQ(parsed.result.at("answered"), 2);
             EXPECT_EQ(parsed.result.at("total"), 3);
             EXPECT_EQ(parsed.result.at("message"), "Логотип записан не полностью: ЭККА отклонил 1 из 3 команд. "
                                                    "В ЭККА осталась только часть логотипа: запишите его еще раз.");
             EXPECT_EQ(parsed.result.at("hint"), "Проверьте кабель.");
         }},
        // Lost part of the way through a list longer than the answer time-out: not told as a time-out.
        {"line lost", sim::FaultOptions{.hangUpAfter = 2},
         {"send", forty, "--port", "{port}", "--yes"}, 1, "line_lost",
         [](const JsonRun& parsed, const QString&) {
             // The register hangs up after two commands, so 2 of 40 are counted and the hint
             // speaks of the connection, not of the register number or the speed.
             EXPECT_EQ(parsed.result.at("answered"), 2);
             const std::string message = parsed.result.at("message");
             EXPECT_NE(message.find("связь с ЭККА прервана до конца записи. Записано 2 из 40 команд."), std::string::npos)
                 << message;
             EXPECT_EQ(parsed.result.at("hint"), "Проверьте, что кабель и адаптер подключены, а ЭККА включен.");
         }},
        {"timed out", sim::FaultOptions{.silent = true}, {"send", longer, "--port", "{port}", "--yes"}, 1,
         "timed_out",
         [](const JsonRun& parsed, const QString&) {
             // With no answer at all the likely causes differ, so this hint names the number and
             // the speed as well as the cable.
             EXPECT_EQ(parsed.result.at("answered"), 0);
             EXPECT_EQ(parsed.result.at("hint"), "Проверьте номер ЭККА (--ecr), скорость (--speed) и кабель.");
         }},
        {"not opened", {}, {"send", commands, "--port", kNoSuchPort, "--yes"}, 3, "not_opened",
         [](const JsonRun& parsed, const QString&) {
             EXPECT_EQ(parsed.result.at("device"), kNoSuchPort.toStdString());
             // The port failed to open, so there was no progress to tell, yet the result above
             // still names the device that was tried.
             EXPECT_TRUE(parsed.progress.empty());
             EXPECT_NE(parsed.result.at("message").get<std::string>().find(kNoSuchPort.toStdString()), std::string::npos);
         }},
        {"no terminal, no --yes", {}, {"send", commands, "--port", kNoSuchPort}, 2, "not_confirmed",
         [](const JsonRun& parsed, const QString&) {
             // The missing confirmation is found before the port is opened: this port does not
             // exist, and the exit code is 2, not 3.
             EXPECT_EQ(parsed.result.at("hint"), "Подтвердите параметром --yes.");
         }},
        {"unknown option", {}, {"write", kPicture, "--port", kNoSuchPort, "--bogus"}, 2, "bad_usage",
         [](const JsonRun& parsed, const QString&) {
             EXPECT_EQ(parsed.result.at("message"), "неизвестный параметр --bogus");
         }},
        {"value out of range", {}, {"find", "--speed", "1200"}, 2, "bad_usage"},
        {"missing option", {}, {"send", commands}, 2, "bad_usage"},
        {"--json with a value", {}, {"ports", "--json=yes"}, 2, "bad_usage"},
        {"unknown command", {}, {"burn"}, 2, "bad_usage"},
        {"simulate has no --json", {}, {"simulate"}, 2, "bad_usage"},
        {"missing picture", {}, {"script", dir.filePath("absent.png")}, 2, "bad_input"},
        {"undecodable picture", {}, {"write", broken, "--port", kNoSuchPort, "--yes"}, 2, "bad_input"},
        {"empty command file", {}, {"send", empty, "--port", kNoSuchPort, "--yes"}, 2, "bad_input"},
        {"preview into a missing folder", {}, {"preview", kPicture, "--output", dir.filePath("no/such.png")}, 2,
         "not_saved"},
        {"help", {}, {"write", "--help"}, 0, "help",
         [](const JsonRun& parsed, const QString&) { EXPECT_TRUE(parsed.run.err.contains("--json")); }},
        {"version", {}, {"--version"}, 0, "version",
         [](const JsonRun& parsed, const QString&) {
             // With --json the version text goes to stderr, and the result repeats it without the
             // line end.
             EXPECT_EQ(parsed.result.at("version"), parsed.run.err.trimmed().toStdString());
         }},
        {"ports", sim::FaultOptions{}, {"ports"}, 0, "succeeded",
         [](const JsonRun& parsed, const QString& device) {
             // Parsed objects are compared, so the order of the keys does not matter. The machine
             // may have ports of its own, which is why the pair is searched for in the list
             // instead of comparing the whole list.
             const json listed = json::parse(R"({"port":"COM7","device":")" + device.toStdString() + R"("})");
             const json& ports = parsed.result.at("ports");
             EXPECT_NE(std::find(ports.begin(), ports.end(), listed), ports.end()) << ports.dump();
         }},
        {"found", sim::FaultOptions{}, {"find", "--port", kNoSuchPort, "--port", "{port}", "--speed", "9600", "--ecr", "05", "--ecr", "06", "--ecr", "01"},
         0,
         "found",
         [](const JsonRun& parsed, const QString& device) {
             // Compares the whole array: 05 and 06 do not answer, and finding 01 must add exactly
             // one entry.
             EXPECT_EQ(parsed.result.at("found"), json::parse(R"([{"port":")" + device.toStdString() + R"(","device":")" +
                                                              device.toStdString() + R"(","speed":9600,"ecr":"01"}])"));
             // Checked with ASSERT because the next line reads element 0.
             ASSERT_EQ(parsed.result.at("skipped").size(), 1u);
             EXPECT_EQ(parsed.result.at("skipped")[0].at("port"), kNoSuchPort.toStdString());
             EXPECT_TRUE(parsed.run.out.indexOf("--port") < 0) << "find's lines to paste are in the result";
             // The probes as they were made, with what is tried and the time left: 06 waits out its
             // deadline, so its line is surely there.
             const auto second = std::find_if(parsed.progress.begin(), parsed.progress.end(),
                                              [](const json& line) { return line.at("ecr") == "06"; });
             ASSERT_NE(second, parsed.progress.end()) << parsed.run.out.toStdString();
             EXPECT_EQ(second->at("port"), device.toStdString());
             EXPECT_EQ(second->at("speed"), 9600);
             // Two ports, one speed and three numbers make 2 x 1 x 3 = 6, so the port that could
             // not be opened is still counted in the total.
             EXPECT_EQ(second->at("total"), 6);
             // The time left varies from run to run, so its type is checked and not its value.
             EXPECT_TRUE(second->at("left_ms").is_number_integer());
             for (std::size_t i = 1; i < parsed.progress.size(); ++i)
                 EXPECT_LT(parsed.progress[i - 1].at("done"), parsed.progress[i].at("done"));
         }},
        {"not found", sim::FaultOptions{.silent = true},
         {"find", "--port", "{port}", "--speed", "4800", "--ecr", "05"}, 1, "not_found",
         [](const JsonRun& parsed, const QString&) {
             // The key is present with an empty array when nothing was found, so a script can loop
             // over it without a special case.
             EXPECT_EQ(parsed.result.at("found"), json::array());
             // One probe: a line when it starts, perhaps one when it is done; none while it waits.
             EXPECT_GE(parsed.progress.size(), 1u);
             EXPECT_LE(parsed.progress.size(), 2u);
             // What to check stands in the hint alone.
             const std::string hint = parsed.result.at("hint");
             // rfind with position 0 tries a match at the start alone, so this means "begins
             // with".
             EXPECT_EQ(hint.rfind("Проверьте кабель и его разъемы", 0), 0u) << hint;
             EXPECT_EQ(parsed.result.at("message").get<std::string>().find("Проверьте"), std::string::npos);
         }},
        // A port named twice is probed once.
        {"the same port twice", sim::FaultOptions{.silent = true},
         {"find", "--port", "{port}", "--port", "{port}", "--speed", "4800", "--ecr", "05"}, 1, "not_found",
         [](const JsonRun& parsed, const QString&) {
             // One port, one speed and one number give a total of 1; probing the repeated port
             // again would give 2.
             ASSERT_FALSE(parsed.progress.empty());
             EXPECT_EQ(parsed.progress.back().at("total"), 1);
         }},
        // An option's value never starts with "--": the question's answer is not taken for a port.
        {"a value option followed by an option", {}, {"write", kPicture, "--port", "--yes"}, 2, "bad_usage",
         [](const JsonRun& parsed, const QString&) {
             // The message complains about --port, which shows that --yes was not swallowed as its
             // value.
             EXPECT_EQ(parsed.result.at("message"), "параметру --port не хватает значения");
             EXPECT_EQ(parsed.result.at("hint"), "Справка: velior-cli write --help");
         }},
        {"no port", {}, {"find", "--port", kNoSuchPort}, 3, "no_port",
         [](const JsonRun& parsed, const QString&) { EXPECT_EQ(parsed.result.at("skipped").size(), 1u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sim::SimulatedRegister> simulated;
        QString device;
        // Built anew for each case, so a VELIOR_COM7 set for one register does not reach the next
        // case.
        QProcessEnvironment environment = WithoutComNames();
        if (c.faults) {
            // The register lives until the end of this pass, so the checks run while its device
            // still exists.
            simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{Ecrs("01"), *c.faults, {}});
            ASSERT_TRUE(simulated->Start());
            device = QString::fromStdString(simulated->DevicePath());
            environment.insert("VELIOR_COM7", device);
        }
        QStringList arguments = c.arguments;
        // Cases without a register do not use {port}, so the empty device text is not put into
        // their arguments.
        arguments.replaceInStrings("{port}", device);
        // The case that passes --json=yes must not get a second, valid --json, which would blur
        // what is being refused. Its output still has to be JSON Lines.
        if (!arguments.contains("--json=yes")) arguments << "--json";
        JsonRun parsed{RunCli(arguments, environment), {}, {}};
        // A fatal failure here ends the whole test, so the remaining cases are not run. The EXPECT
        // checks below let the loop go on.
        ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
        EXPECT_EQ(parsed.run.exitCode, c.exitCode) << parsed.run.err.toStdString();
        EXPECT_EQ(parsed.result.at("outcome"), c.outcome) << parsed.run.out.toStdString();
        // The texts for people are where they were.
        if (c.exitCode != 0) {
            // With --json a failed run must still explain itself on stderr.
            EXPECT_FALSE(parsed.run.err.isEmpty());
        }
        if (c.check) c.check(parsed, device);
    }
}

// A port without access: the reason in the message, what to do about it in the hint alone, for a
// write and for a search. The test's pseudo-terminal is made unreadable for its owner, or, as root
// (whom nothing is refused), velior-cli runs as nobody.
TEST_F(JsonTest, NoAccessToThePortGivesTheDialoutHintApart)
{
    // Changes who may open the device, not the register itself: it starts normally, and the
    // refusal has to come from the system when velior-cli opens the port.
    sim::SimulatedRegister simulated({Ecrs("01"), {}, {}});
    ASSERT_TRUE(simulated.Start());
    const QString device = QString::fromStdString(simulated.DevicePath());
    QString program = QStringLiteral(VELIOR_CLI_PATH);
    QStringList prefix;
    if (geteuid() == 0) {
        // The order matters: program still holds the path of velior-cli when it goes into the
        // prefix, and is replaced by setpriv afterwards. Clearing the groups matters too, since a
        // group inherited from root could still give access to the device.
        prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
        program = QStringLiteral("setpriv");
    } else {
        // Takes away all permission bits, the owner's included. The simulator opened its side
        // before this.
        ASSERT_TRUE(QFile::setPermissions(device, {}));
    }
    const std::string hint =
        "Добавьте пользователя в группу dialout (например: sudo usermod -aG dialout $USER) и войдите в систему заново.";
    // The commands come on standard input: the test's folder is not nobody's to read.
    for (const QStringList& arguments : {QStringList{"send", "-", "--port", device, "--yes"},
                                         QStringList{"find", "--port", device, "--speed", "4800", "--ecr", "01"}}) {
        SCOPED_TRACE(arguments.front().toStdString());
        QProcess process;
        process.setProcessEnvironment(WithoutComNames());
        // The prefix is empty for an ordinary user, so velior-cli is then started directly.
        // Without a journal the run does not depend on a state folder that the other user might be
        // unable to write.
        process.start(program, prefix + arguments + QStringList{"--no-journal", "--json"});
        process.write("W136;1;0;\n");
        // Ends the input, so that "send -" sees the end of the command list instead of waiting for
        // more.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(20000));
        JsonRun parsed{{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                        QString::fromUtf8(process.readAllStandardError())},
                       {},
                       {}};
        ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
        EXPECT_EQ(parsed.run.exitCode, 3) << parsed.run.err.toStdString();
        EXPECT_EQ(parsed.result.at("hint"), hint) << parsed.run.out.toStdString();
        // The advice must not appear twice for a script that shows both message and hint. For
        // people it stands on stderr, as checked next.
        EXPECT_EQ(parsed.result.at("message").get<std::string>().find("dialout"), std::string::npos);
        EXPECT_TRUE(parsed.run.err.contains(QString::fromStdString(hint)));
    }
}

// A write's journal is in its result: the file, or null and why; and a history.csv that did not
// take the write's line is said there too, after a success.
TEST_F(JsonTest, TheJournalAndAMissingHistoryLineAreInTheResult)
{
    const QString commands = File("commands.txt", "W5;1;1;2;;;;;;;\nW136;1;255;240;\n");
    const QString state = dir.filePath("state");
    const QString history = state + "/velior/journal/history.csv";
    // mkpath also creates the journal folder above it, so the journal file itself can still be
    // written and history.csv alone fails.
    ASSERT_TRUE(QDir().mkpath(history));  // a folder where the file should be
    // A path that leads through an ordinary file cannot be created by root either, so the case
    // holds whoever runs the tests.
    const QString blocked = File("file", "x");  // no state folder can be made below a file

    // The two flags vary separately: a run can have its journal and lack the history line, or have
    // no journal and give the reason for that instead.
    struct Case {
        const char* name;
        QString stateHome;
        bool journal;  // a journal file named, else null and its reason
        bool history;  // history_missing in the result
    };
    const std::vector<Case> cases = {
        {"history.csv is a folder", state, true, true},
        {"no journal folder", blocked + "/state", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedRegister simulated({Ecrs("01"), {}, {}});
        ASSERT_TRUE(simulated.Start());
        QProcessEnvironment environment = WithoutComNames();
        environment.insert("XDG_STATE_HOME", c.stateHome);
        JsonRun parsed{RunCli({"send", commands, "--port", QString::fromStdString(simulated.DevicePath()), "--yes",
                               "--wake-once", "--json"},
                              environment),
                       {},
                       {}};
        ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
        // The logo reached the register in both cases, so trouble with the records does not change
        // the exit code or the outcome.
        EXPECT_EQ(parsed.run.exitCode, 0) << parsed.run.err.toStdString();
        const json& result = parsed.result;
        EXPECT_EQ(result.at("outcome"), "succeeded");
        if (c.journal) {
            // Has to be a string before the next line converts it: the library throws on a null,
            // and the test would end without showing the result.
            ASSERT_TRUE(result.at("journal").is_string()) << result.dump();
            EXPECT_TRUE(QString::fromStdString(result.at("journal")).startsWith(state + "/velior/journal/"));
            // The reason is there just when journal is null, so a script can test for either key.
            EXPECT_FALSE(result.contains("journal_missing"));
        } else {
            EXPECT_TRUE(result.at("journal").is_null()) << result.dump();
            EXPECT_TRUE(result.at("journal_missing").is_string());
        }
        // Compared with the flag to check both directions: the key must be present in the first
        // case and absent in the second, where journal_missing already tells what went wrong.
        EXPECT_EQ(result.contains("history_missing"), c.history) << result.dump();
        if (c.history) {
            EXPECT_NE(result.at("history_missing").get<std::string>().find(history.toStdString()), std::string::npos);
            // The history note has to be the last line on stderr, after the report of the
            // successful write.
            EXPECT_TRUE(parsed.run.err.trimmed().split('\n').last().startsWith("Запись не добавлена в историю: "))
                << parsed.run.err.toStdString();
        }
    }
}

// --json asks nothing of the question: with a terminal there it is asked as always (stdout goes to a
// file here, the terminal has stdin and stderr), and "no" is told in the result.
TEST_F(JsonTest, TheZReportQuestionIsAskedOnATerminalAndDecliningIsTold)
{
    const QString commands = File("commands.txt", "W136;1;0;\n");
    const QString out = dir.filePath("out.jsonl");
    // The redirection is inside the command that script runs, so stdout alone goes to the file and
    // the program still finds a terminal on stdin and stderr. The quotes keep paths with spaces in
    // one piece.
    const QString command = QStringLiteral("'%1' send '%2' --port '%3' --json > '%4'")
                                .arg(QStringLiteral(VELIOR_CLI_PATH), commands, kNoSuchPort, out);
    QProcess script;
    // script runs the command on a pseudo-terminal: -q drops its own messages, -e hands back the
    // command's exit code, which is checked below, and -c takes the command. The recording goes to
    // /dev/null.
    script.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(script.waitForStarted());
    script.write("нет\n");
    ASSERT_TRUE(script.waitForFinished(20000));
    // The question came through the terminal, so it cannot have mixed with the JSON in the file.
    EXPECT_TRUE(script.readAllStandardOutput().contains("Продолжить?"));

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // err stays empty because stderr went to the terminal and was read together with the rest of
    // the output of script.
    JsonRun parsed{{script.exitCode(), QString::fromUtf8(file.readAll()), {}}, {}, {}};
    ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
    // Declining gives 1. The port does not exist, so an attempt to open it would have shown up as
    // 3, and a question that was not asked as 2.
    EXPECT_EQ(parsed.run.exitCode, 1);
    EXPECT_EQ(parsed.result.at("outcome"), "declined");
    EXPECT_EQ(parsed.result.at("message"), "Запись отменена.");
}

// Ctrl+C typed at the question stops the run there, nothing sent, with its result.
TEST_F(JsonTest, CtrlCAtTheZReportQuestionStopsWithTheResult)
{
    const QString commands = File("commands.txt", "W136;1;0;\n");
    const QString out = dir.filePath("out.jsonl");
    const QString command = QStringLiteral("'%1' send '%2' --port '%3' --json > '%4'")
                                .arg(QStringLiteral(VELIOR_CLI_PATH), commands, kNoSuchPort, out);
    QProcess script;
    script.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(script.waitForStarted());
    // Waits for the question before typing: the interrupt must reach velior-cli while it is
    // asking, not the shell that is still starting it. The loop ends when output stops for 20
    // seconds or the process exits.
    QByteArray shown;
    while (!shown.contains("Продолжить?") && script.waitForReadyRead(20000)) shown += script.readAllStandardOutput();
    ASSERT_TRUE(shown.contains("Продолжить?")) << shown.toStdString();
    script.write("\x03");  // the terminal's interrupt character: SIGINT to the program
    ASSERT_TRUE(script.waitForFinished(20000));

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    JsonRun parsed{{script.exitCode(), QString::fromUtf8(file.readAll()), {}}, {}, {}};
    ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
    // The same message as after "no", but another exit code and key, so a script can tell a
    // refusal from an interruption.
    EXPECT_EQ(parsed.run.exitCode, 130);
    EXPECT_EQ(parsed.result.at("outcome"), "stopped");
    EXPECT_EQ(parsed.result.at("message"), "Запись отменена.");
}

// Ctrl+C: the write's or the search's result still comes, with what was done.
TEST_F(JsonTest, StoppedRunsEndWithTheirResult)
{
    QByteArray rows;
    // Twenty rows leave 18 commands to go when the signal is sent after the second, so the write
    // cannot finish first by chance.
    for (int row = 1; row <= 20; ++row) rows += "W136;" + QByteArray::number(row) + ";0;\n";
    const QString commands = File("long.txt", rows);
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        QStringList arguments;
        // Text that proves the run is under way. Sending the signal on this sign rather than after
        // a fixed delay keeps the test independent of the machine's speed.
        QByteArray runningWhen;  // on stderr
    };
    const Case cases[] = {
        {"send", {}, {"send", commands, "--port", "{port}", "--yes", "--json"}, "Записано команд: 2 из 20"},
        {"find", {.silent = true}, {"find", "--port", "{port}", "--json"}, "Поиск: 2 из 800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedRegister simulated({Ecrs("01"), c.faults, {}});
        ASSERT_TRUE(simulated.Start());
        QStringList arguments = c.arguments;
        arguments.replaceInStrings("{port}", QString::fromStdString(simulated.DevicePath()));
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        // Waiting is done on stderr alone. QProcess keeps the JSON from stdout in its own buffer
        // until it is read after the end.
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(VELIOR_CLI_PATH), arguments);
        // The pieces are collected because the awaited text may arrive split over two reads.
        QByteArray err;
        while (!err.contains(c.runningWhen) && process.waitForReadyRead(20000)) err += process.readAllStandardError();
        ASSERT_TRUE(err.contains(c.runningWhen)) << err.toStdString();
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(10000));

        JsonRun parsed{{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), {}}, {}, {}};
        ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
        EXPECT_EQ(parsed.run.exitCode, 130);
        EXPECT_EQ(parsed.result.at("outcome"), "stopped");
        ASSERT_FALSE(parsed.progress.empty());
        // The key is in a write's result and not in a search's, so these checks apply to the send
        // case.
        if (parsed.result.contains("answered")) {
            // The register's own count is the reference: a command it answered around the time of
            // the signal must not be missing from the result, nor one counted that it did not
            // answer.
            EXPECT_EQ(parsed.result.at("answered"), simulated.Snapshot().commandsAnswered);
            EXPECT_EQ(parsed.progress.back().at("answered"), parsed.result.at("answered"));
        }
    }
}

// Whether the process has begun taking its stop signals as requests (main blocks them first thing).
bool TakesStopRequests(qint64 pid)
{
    // Linux lists a process's signal masks in this file. If it cannot be opened, for instance
    // because the process is gone, the answer is false and the caller tries again.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    // SigBlk is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15, so bit 14 is
    // tested: a mask of 4003, with HUP, INT and TERM blocked, shifted right by 14 leaves 1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigBlk:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// INT, TERM and HUP are one stop, at any moment of a write or a search: the result line, the
// journal's outcome and, for a write, its history line.
TEST_F(JsonTest, EveryStopSignalEndsWithTheResultTheJournalAndTheHistoryLine)
{
    QByteArray rows;
    for (int row = 1; row <= 20; ++row) rows += "W136;" + QByteArray::number(row) + ";0;\n";
    const QString commands = File("long.txt", rows);
    QFile picture(kPicture);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Read in advance, so the case that takes the picture from standard input can hold the bytes
    // back until its signal has been sent.
    const QByteArray pictureBytes = picture.readAll();
    // An empty runningWhen picks the other way of starting the process in the loop below.
    struct Case {
        const char* name;
        int signal;
        QStringList arguments;
        QByteArray runningWhen;  // on stderr; empty: at once, while the picture is still being read
        bool history;
    };
    // The height of 20 gives 21 commands. The search asks for 05 and 06 while the register is 01,
    // so no answer can end it early. A search writes no history line, hence false in its row.
    const std::vector<Case> cases = {
        {"send, SIGHUP", SIGHUP, {"send", commands, "--port", "{port}", "--yes"}, "Записано команд: 2 из 20", true},
        {"send, SIGTERM", SIGTERM, {"send", commands, "--port", "{port}", "--yes"}, "Записано команд: 2 из 20", true},
        {"write, SIGHUP", SIGHUP, {"write", kPicture, "--height", "20", "--port", "{port}", "--yes"},
         "Записано команд: 2 из 21", true},
        {"find, SIGHUP", SIGHUP, {"find", "--port", "{port}", "--ecr", "05", "--ecr", "06"}, "Поиск: 2 из 16", false},
        // Before the write begins: nothing is sent, and the stop is still recorded.
        {"write, SIGTERM while the picture is read", SIGTERM,
         {"write", "-", "--height", "20", "--port", "{port}", "--yes"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedRegister simulated({Ecrs("01"), {}, {}});
        ASSERT_TRUE(simulated.Start());
        QStringList arguments = c.arguments;
        arguments.replaceInStrings("{port}", QString::fromStdString(simulated.DevicePath()));
        // A separate state folder per case, so a history.csv found afterwards can come from this
        // run alone.
        QTemporaryDir state;
        QProcessEnvironment environment = WithoutComNames();
        environment.insert("XDG_STATE_HOME", state.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setReadChannel(QProcess::StandardError);
        if (c.runningWhen.isEmpty()) {
            process.start(QStringLiteral(VELIOR_CLI_PATH), arguments << "--json");
            // The process id is valid once the process has started, and the next lines need it.
            ASSERT_TRUE(process.waitForStarted());
            // A signal that arrives before the program blocks it would kill the process by
            // default. The wait is at most 500 x 10 ms, about 5 seconds; if it runs out, the
            // signal is sent anyway and the exit status check below shows what came of it.
            for (int i = 0; i < 500 && !TakesStopRequests(process.processId()); ++i) QThread::msleep(10);
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
            // Sent after the signal, so the stop is already pending while the program still waits
            // for its picture. Closing the channel lets that read come to an end.
            process.write(pictureBytes);
            process.closeWriteChannel();
        } else {
            process.setStandardInputFile(QProcess::nullDevice());
            process.start(QStringLiteral(VELIOR_CLI_PATH), arguments << "--json");
            QByteArray err;
            while (!err.contains(c.runningWhen) && process.waitForReadyRead(20000)) err += process.readAllStandardError();
            ASSERT_TRUE(err.contains(c.runningWhen)) << err.toStdString();
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
        }
        ASSERT_TRUE(process.waitForFinished(10000));
        // Checked before the output is read, because a process killed by the signal would have
        // left no result line and the failure would point at the JSON instead.
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);

        JsonRun parsed{{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), {}}, {}, {}};
        ASSERT_NO_FATAL_FAILURE(ReadLines(parsed));
        EXPECT_EQ(parsed.run.exitCode, 130);
        EXPECT_EQ(parsed.result.at("outcome"), "stopped");
        if (c.runningWhen.isEmpty()) {
            // Stopped before the write began: the result still carries the count, and the register
            // must have seen neither a frame nor a wake-up.
            EXPECT_EQ(parsed.result.at("answered"), 0);
            EXPECT_EQ(simulated.Snapshot().frames, 0);
            EXPECT_EQ(simulated.Snapshot().wakeUps, 0);
        }
        // The journal's path is taken from the result, so this also checks that the path named
        // there leads to a real file.
        ASSERT_TRUE(parsed.result.at("journal").is_string()) << parsed.result.dump();
        QFile journal(QString::fromStdString(parsed.result.at("journal")));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_TRUE(journal.readAll().contains("итог: stopped"));
        QFile history(state.filePath("velior/journal/history.csv"));
        // Checked in both directions: a write must leave the file, and a stopped search must not
        // create one.
        EXPECT_EQ(history.exists(), c.history);
        if (c.history) {
            ASSERT_TRUE(history.open(QIODevice::ReadOnly));
            EXPECT_TRUE(history.readAll().contains("stopped"));
        }
    }
}

}  // namespace
}  // namespace velior::test
