// velior-cli find against the simulated register on pseudo-terminals: the line to paste, every number
// with --all, nobody there, ports that cannot be opened, bad usage and Ctrl+C.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <csignal>

#include "cli/cli_runner.h"
#include "link/serial_port_ex.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

// A register that fails to start is reported with EXPECT and still returned, because gtest's
// ASSERT macros cannot be used in a function that returns a value. Callers must keep the pointer
// for as long as they use the device path.
std::unique_ptr<sim::SimulatedRegister> StartRegister(const std::string& numbers, std::uint32_t speed,
                                                      sim::FaultOptions faults = {})
{
    auto simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{Ecrs(numbers), faults, {}, speed});
    EXPECT_TRUE(simulated->Start()) << simulated->StartError().message();
    return simulated;
}

QString Device(const sim::SimulatedRegister& simulated)
{
    return QString::fromStdString(simulated.DevicePath());
}

TEST(FindTest, PrintsTheLineToPasteForEachRegisterFound)
{
    const auto simulated = StartRegister("37", 19200);
    // Without --speed, two numbers on one port make the 16 requests expected below, so eight
    // speeds are tried per number. Number 01 is asked for too but does not answer here, so it must
    // give no line.
    CliRun run = RunCli({"find", "--port", Device(*simulated), "--ecr", "01", "--ecr", "37"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "--port " + Device(*simulated) + " --speed 19200 --ecr 37\n");
    EXPECT_TRUE(run.err.contains("Поиск ЭККА: 16 запросов")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("ЭККА № 37 найден: " + Device(*simulated) + ", 19200 бит/с. Устройство: " +
                                 Device(*simulated)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Поиск: 11 из 16, " + Device(*simulated) + ", 19200 бит/с, № 37, осталось не более"))
        << run.err.toStdString();
    // The search must find the register and still leave its frame count at zero.
    EXPECT_EQ(simulated->Snapshot().frames, 0);

    // Two registers on one line.
    const auto pair = StartRegister("01,03", 0);
    // Number 02 lies between two that answer, so the output must skip it and carry on to 03.
    run = RunCli({"find", "--port", Device(*pair), "--speed", "9600", "--ecr", "01", "--ecr", "02", "--ecr", "03",
                  "--all"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "--port " + Device(*pair) + " --speed 9600 --ecr 01\n--port " + Device(*pair) +
                           " --speed 9600 --ecr 03\n");
}

TEST(FindTest, NobodyThereAndPortsThatCannotBeOpened)
{
    // The silent register's port opens but nothing answers on it, while the second port cannot be
    // opened. One searched port is enough for exit code 1 instead of 3.
    const auto silent = StartRegister("01", 0, {.silent = true});
    CliRun run = RunCli({"find", "--port", Device(*silent), "--port", "/dev/velior-test-no-such-port", "--speed",
                         "4800", "--ecr", "05"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("/dev/velior-test-no-such-port")) << run.err.toStdString();
    // The semicolon straight after the device shows that the port that failed to open is not
    // listed among those searched.
    EXPECT_TRUE(run.err.contains("ЭККА не найден. Опрошены порт " + Device(*silent) + ";")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Проверьте кабель")) << run.err.toStdString();

    CSerialPortEx holder;  // another program holds the port
    // From here on neither port can be opened, so the same kind of search ends with 3.
    ASSERT_EQ(holder.Open(silent->DevicePath(), 4800), PORT_OPENED);
    run = RunCli({"find", "--port", Device(*silent), "--port", "/dev/velior-test-no-such-port"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("занят")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("velior-cli ports")) << run.err.toStdString();
}

TEST(FindTest, BadUsageIsRefused)
{
    // One fault per case: a speed outside the accepted set, a one-digit number, an empty port, a
    // value given to a flag, and a stray argument.
    const std::vector<QStringList> cases = {
        {"find", "--speed", "1200"}, {"find", "--ecr", "7"}, {"find", "--port", ""}, {"find", "--all=1"},
        {"find", "COM1"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
}

TEST(FindTest, CtrlCStopsAtOnceAndFreesThePort)
{
    const auto silent = StartRegister("01", 0, {.silent = true});
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // waitForReadyRead watches the current read channel, and the progress text comes on stderr.
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(VELIOR_CLI_PATH), {"find", "--port", Device(*silent)});
    QByteArray err;
    while (!err.contains("Поиск: 2 из 800") && process.waitForReadyRead(20000)) err += process.readAllStandardError();
    ASSERT_TRUE(err.contains("Поиск: 2 из 800")) << err.toStdString();

    // Started before the signal is sent, so the measured time covers the whole stop.
    QElapsedTimer pressed;
    pressed.start();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    const qint64 took = pressed.elapsed();
    err += process.readAllStandardError();

    // A process killed by SIGINT would be reported as CrashExit. NormalExit with 130, which is 128
    // + 2, means the program handled the signal and left by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_LT(took, 600);
    EXPECT_TRUE(err.contains("Поиск ЭККА остановлен.")) << err.toStdString();
    CSerialPortEx port;
    // Opening the port again shows that the stopped search no longer holds it.
    EXPECT_EQ(port.Open(silent->DevicePath(), 4800), PORT_OPENED);
}

}  // namespace
}  // namespace velior::test
