#pragma once
// Runs the built velior-cli as a process and collects what it printed.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

namespace velior::test {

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

}  // namespace velior::test
