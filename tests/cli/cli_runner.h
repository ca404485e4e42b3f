#pragma once
// Runs the built velior-cli as a process and collects what it printed.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <optional>

namespace velior::test {

// How long a test waits for the simulated register to record a write velior-cli has already
// ended: the register reads the end sequence on a thread of its own, which a busy machine may not
// run for a while after velior-cli has closed the port. The wait ends as soon as it is there.
inline constexpr std::chrono::seconds kRegisterRecordLimit{30};

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// input: what the program reads on its standard input, through a pipe; nothing when absent.
inline CliRun RunCli(const QStringList& arguments,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                     const std::optional<QByteArray>& input = std::nullopt)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!input) process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(VELIOR_CLI_PATH), arguments);
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Reads the standard error of a running velior-cli into err until a progress line says that at
// least atLeast commands are written; false when nothing more comes for waitMs. A progress line
// goes out each time velior-cli looks and finds the count changed, so a busy machine can pass over
// a count: any count from atLeast on will do.
inline bool WaitForProgress(QProcess& process, QByteArray& err, int atLeast, int waitMs)
{
    static const QRegularExpression progress(QStringLiteral("Записано команд: (\\d+) из"));
    for (;;) {
        for (auto lines = progress.globalMatch(QString::fromUtf8(err)); lines.hasNext();) {
            if (lines.next().captured(1).toInt() >= atLeast) return true;
        }
        if (!process.waitForReadyRead(waitMs)) return false;
        err += process.readAllStandardError();
    }
}

}  // namespace velior::test
