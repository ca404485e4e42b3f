// velior-cli speaks the language of the locale, or of --lang over it: a write (of a logo two rows
// high, so that it is quick) into the simulated register told in each language, its JSON keys
// English whatever the language; help, a refused picture, a search that finds nobody and the list
// of ports in each language with no word of another.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/json_lines.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

// The environment of a run in the locale given, with none of the caller's locale variables.
QProcessEnvironment InLocale(const std::vector<std::pair<const char*, const char*>>& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Cleared before the case's own values go in, so a variable the case doesn't name is absent
    // rather than inherited. A leftover LC_ALL, for instance, would outrank the LANG a case sets,
    // and the result would depend on the machine.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) environment.remove(QString::fromLatin1(variable));
    for (const auto& [variable, value] : locale) environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
    return environment;
}

// Each case runs one complete write and looks for the same sentence twice: on stderr, and in the
// "message" field of the JSON result on stdout.
TEST(CliLanguageTest, AWriteIsToldInTheLanguageOfTheLocaleOrOfLang)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> locale;
        QStringList options;
        const char* told;
    };
    // The C locale expects Russian, the language used when the locale names none. In "LANGUAGE
    // before LANG" the list de:en is walked in order: de is not spoken, so en is taken, and the
    // Ukrainian LANG is not consulted. The last two cases cover both spellings of the option,
    // "--lang uk" and "--lang=ru", each against a locale of a different language.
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
        const QProcessEnvironment environment = InLocale(c.locale);
        // A new register for each case, so nothing written by one case is there when the next
        // begins.
        sim::SimulatedRegister simulator({Ecrs("01"), {}, {}});
        ASSERT_TRUE(simulator.Start());

        const CliRun write = RunCli(QStringList{"write", QStringLiteral(VELIOR_SAMPLE_LOGO), "--port",
                                                QString::fromStdString(simulator.DevicePath()), "--height", "2", "--yes", "--json"} +
                                        c.options,
                                    environment);

        // Fatal, unlike the checks after it: a failed run need not have a result to read, and at()
        // throws on a missing key.
        ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
        EXPECT_TRUE(write.err.contains(c.told)) << write.err.toStdString();
        JsonLines lines;
        ReadJsonLines(write.out.toStdString(), write.exitCode, lines);
        // The outcome is a fixed English word for programs to compare, while the message beside it
        // follows the language.
        EXPECT_EQ(lines.result.at("outcome"), "succeeded");
        EXPECT_EQ(lines.result.at("message"), c.told);
    }
}

// Letters that one language writes and the others never do: Russian's ы э ъ ё are no Ukrainian
// letters, Ukrainian's і ї є ґ no Russian ones, and English has no Cyrillic at all.
QString LettersOfAnotherLanguage(const QString& text, const char* language)
{
    // A code other than "ru" or "uk" gets the whole Cyrillic block. Only distinctive letters are
    // caught: the Ukrainian "Параметри" in Russian output yields an empty string, since Russian
    // has all its letters. That is why the callers also look for the expected sentences.
    const QString others = QString::fromUtf8(std::string_view(language) == "ru"   ? "[іїєґІЇЄҐ]"
                                             : std::string_view(language) == "uk" ? "[ыэъёЫЭЪЁ]"
                                                                                  : "[\\x{0400}-\\x{04FF}]");
    QString found;
    // The loop has no step of its own because next() advances the iterator. The letters are
    // gathered rather than reduced to a bool so that a failed comparison with "" prints them.
    for (auto match = QRegularExpression(others).globalMatch(text); match.hasNext();) found += match.next().captured();
    return found;
}

TEST(CliLanguageTest, HelpRefusalsSearchAndPortsAreToldInTheLanguageChosen)
{
    struct Language {
        const char* code;
        const char* locale;
        const char* helpHeading;  // of every command's --help
        const char* writeSummary;
        const char* notAPicture;
        const char* probes;  // the search's count: one probe
        // Ends just before the port's name, as probes does, so that the test can append the device
        // path and check text and port as one string.
        const char* notFound;
        const char* noPorts;
    };
    const std::vector<Language> languages = {
        {"ru", "ru_RU.UTF-8", "Параметры:", "Строит логотип из изображения и записывает его в ЭККА.",
         "не является изображением известного формата", "Поиск ЭККА: 1 запрос (порты ", "ЭККА не найден. Опрошены порт ",
         "Последовательные порты не найдены."},
        {"uk", "uk_UA.UTF-8", "Параметри:", "Будує логотип із зображення і записує його в ЕККА.",
         "не є зображенням відомого формату", "Пошук ЕККА: 1 запит (порти ", "ЕККА не знайдено. Опитано порт ",
         "Послідовні порти не знайдено."},
        {"en", "en_US.UTF-8", "Options:", "Builds the logo from a picture and writes it to the ECR.",
         "is not a picture in a known format", "ECR search: 1 probe (ports ", "ECR not found. Probed port ",
         "No serial ports found."},
    };
    QTemporaryDir dir;
    // Named like a picture though its content is text, so the refusal has to come from reading the
    // content, not from the extension.
    const QString notAPicture = dir.filePath("logo.png");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are words, not a picture\n");
    file.close();
    // One register serves all the runs below; each search of it is expected to end with nobody
    // found.
    sim::SimulatedRegister silent({Ecrs("01"), {.silent = true}, {}});
    ASSERT_TRUE(silent.Start());
    const QString device = QString::fromStdString(silent.DevicePath());

    for (const Language& language : languages) {
        // The locale alone, and --lang over a locale of another language.
        const QProcessEnvironment byLocale = InLocale({{"LANG", language.locale}});
        // The locale is always one that disagrees with --lang: Ukrainian for "en", English for
        // "ru" and "uk". A run that ignored the option would therefore print the wrong language
        // and fail.
        const QProcessEnvironment overridden =
            InLocale({{"LANG", std::string_view(language.code) == "en" ? "uk_UA.UTF-8" : "en_US.UTF-8"}});
        // Both tuples must have the same type for the braced list to be deduced; the string
        // literals decay to const char*, so their different lengths don't matter. Three languages
        // told in two ways make six passes.
        for (const auto& [how, environment, options] :
             {std::tuple{"LANG", byLocale, QStringList{}},
              std::tuple{"--lang", overridden, QStringList{"--lang", QString::fromLatin1(language.code)}}}) {
            SCOPED_TRACE(std::string(language.code) + " by " + how);

            // The options come after --help, so --lang has to take effect even when help is asked
            // for first.
            const CliRun help = RunCli(QStringList{"write", "--help"} + options, environment);
            EXPECT_EQ(help.exitCode, 0);
            EXPECT_TRUE(help.out.contains(QString::fromUtf8(language.helpHeading))) << help.out.toStdString();
            EXPECT_TRUE(help.out.contains(QString::fromUtf8(language.writeSummary))) << help.out.toStdString();
            EXPECT_EQ(LettersOfAnotherLanguage(help.out, language.code), "") << help.out.toStdString();

            const CliRun refused = RunCli(QStringList{"preview", notAPicture, "--output", dir.filePath("out.png")} + options,
                                          environment);
            EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
            EXPECT_TRUE(refused.err.contains(QString::fromUtf8(language.notAPicture))) << refused.err.toStdString();
            EXPECT_EQ(LettersOfAnotherLanguage(refused.err, language.code), "") << refused.err.toStdString();

            // One port, one speed and one ECR number make 1 x 1 x 1 = 1 probe, which the expected
            // singular "1 запрос", "1 запит" and "1 probe" rely on. Another value in any of them
            // would change both the count and the word form.
            const CliRun search = RunCli(
                QStringList{"find", "--port", device, "--speed", "9600", "--ecr", "01", "--no-journal"} + options, environment);
            EXPECT_EQ(search.exitCode, 1) << search.err.toStdString();
            EXPECT_TRUE(search.err.contains(QString::fromUtf8(language.probes) + device)) << search.err.toStdString();
            EXPECT_TRUE(search.err.contains(QString::fromUtf8(language.notFound) + device)) << search.err.toStdString();
            EXPECT_EQ(LettersOfAnotherLanguage(search.err, language.code), "") << search.err.toStdString();

            // VELIOR_COM1 to VELIOR_COM99 all point to a file that is never created, so the list
            // comes out empty whatever ports the machine has. The settings go into a copy, leaving
            // the environment of the other commands alone.
            QProcessEnvironment noPorts = environment;
            for (int n = 1; n <= 99; ++n) noPorts.insert(QStringLiteral("VELIOR_COM%1").arg(n), dir.filePath("none"));
            const CliRun ports = RunCli(QStringList{"ports"} + options, noPorts);
            EXPECT_EQ(ports.exitCode, 0) << ports.err.toStdString();
            EXPECT_TRUE(ports.out.startsWith(QString::fromUtf8(language.noPorts))) << ports.out.toStdString();
        }
    }
}

// The Z-report question on a terminal offers the answers of the language chosen and takes its
// "yes" (the terminal has stdin and stderr; stdout, JSON here, goes to a file).
TEST(CliLanguageTest, TheQuestionOffersAndTakesTheAnswersOfTheLanguageChosen)
{
    struct Case {
        const char* code;
        const char* offered;
        // Ends in a newline because a terminal hands over its input by the line.
        const char* answer;
    };
    const std::vector<Case> cases = {{"ru", "[д/Н]", "да\n"}, {"uk", "[т/Н]", "так\n"}, {"en", "[y/N]", "yes\n"}};
    QTemporaryDir dir;
    const QString commands = dir.filePath("commands.txt");
    QFile file(commands);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("W136;1;0;\n");
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sim::SimulatedRegister simulator({Ecrs("01"), {}, {}});
        ASSERT_TRUE(simulator.Start());
        const QString out = dir.filePath(QStringLiteral("out-%1.jsonl").arg(QString::fromLatin1(c.code)));
        // The multi-argument arg() fills all the places in one pass, so a percent sign inside a
        // path is not taken for a placeholder. The redirection is part of the command, so only the
        // CLI's stdout leaves the terminal.
        const QString command = QStringLiteral("'%1' send '%2' --port '%3' --lang %4 --json > '%5'")
                                    .arg(QStringLiteral(VELIOR_CLI_PATH), commands,
                                         QString::fromStdString(simulator.DevicePath()), QString::fromLatin1(c.code), out);
        QProcess script;
        // QProcess alone gives a child pipes; script runs the command on a pseudo-terminal. With
        // -e it returns the command's own exit code, which ReadJsonLines is given below, and
        // /dev/null discards the transcript.
        script.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        ASSERT_TRUE(script.waitForStarted());
        // Output may arrive in pieces, even splitting a Cyrillic letter's bytes, so it is
        // accumulated and the whole searched each time. Waiting ends once the question is seen, or
        // when no more output comes within 20 seconds.
        QByteArray shown;
        while (!shown.contains(c.offered) && script.waitForReadyRead(20000)) shown += script.readAllStandardOutput();
        EXPECT_TRUE(shown.contains(c.offered)) << shown.toStdString();
        script.write(c.answer);
        // The file and the exit code are complete only once script has ended, so both are read
        // after this.
        ASSERT_TRUE(script.waitForFinished(20000));

        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        JsonLines lines;
        ReadJsonLines(written.readAll().toStdString(), script.exitCode(), lines);
        EXPECT_EQ(lines.result.at("outcome"), "succeeded");
    }
}

TEST(CliLanguageTest, ALanguageNotSpokenIsAUsageError)
{
    // An unknown code, an option with its value missing, and a longer code that merely begins with
    // a spoken one: "ukr" must not pass for "uk". The options are appended last, so the bare
    // --lang really has nothing after it.
    for (const QStringList& options : {QStringList{"--lang", "de"}, QStringList{"--lang"}, QStringList{"--lang=ukr"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{"ports"} + options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("--lang: ru, uk или en")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace velior::test
