// velior-cli speaks the language of the locale, or of --lang over it: a write (of a logo two rows
// high, so that it is quick) into the simulated register told in each language, its JSON keys
// English whatever the language.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/json_lines.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

TEST(CliLanguageTest, AWriteIsToldInTheLanguageOfTheLocaleOrOfLang)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> locale;
        QStringList options;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"Ukrainian locale", {{"LANG", "uk_UA.UTF-8"}}, {}, "Програмування логотипа завершено успішно."},
        {"English locale", {{"LANG", "en_US.UTF-8"}}, {}, "Logo programming completed successfully."},
        {"C locale", {{"LANG", "C"}}, {}, "Программирование логотипа завершено успешно."},
        {"LANGUAGE before LANG",
         {{"LANGUAGE", "de:en"}, {"LANG", "uk_UA.UTF-8"}},
         {},
         "Logo programming completed successfully."},
        {"--lang over the locale",
         {{"LANG", "en_US.UTF-8"}},
         {"--lang", "uk"},
         "Програмування логотипа завершено успішно."},
        {"--lang=ru", {{"LANG", "uk_UA.UTF-8"}}, {"--lang=ru"}, "Программирование логотипа завершено успешно."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(variable));
        for (const auto& [variable, value] : c.locale)
            environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
        sim::SimulatedRegister simulator({Ecrs("01"), {}, {}});
        ASSERT_TRUE(simulator.Start());

        const CliRun write = RunCli(QStringList{"write", QStringLiteral(VELIOR_SAMPLE_LOGO), "--port",
                                                QString::fromStdString(simulator.DevicePath()), "--height", "2", "--yes", "--json"} +
                                        c.options,
                                    environment);

        ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
        EXPECT_TRUE(write.err.contains(c.told)) << write.err.toStdString();
        JsonLines lines;
        ReadJsonLines(write.out.toStdString(), write.exitCode, lines);
        EXPECT_EQ(lines.result.at("outcome"), "succeeded");
        EXPECT_EQ(lines.result.at("message"), c.told);
    }
}

TEST(CliLanguageTest, ALanguageNotSpokenIsAUsageError)
{
    for (const QStringList& options : {QStringList{"--lang", "de"}, QStringList{"--lang"}, QStringList{"--lang=ukr"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{"ports"} + options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("--lang: ru, uk или en")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace velior::test
