/*
 * Turns --port, --speed and --ecr into line settings, with the machine's defaults behind them.
 * AddLineOptions declares the options and ReadLineOptions reads them back by the same names, so a
 * renamed option must change in both. The speeds in the help and those accepted come from
 * kLineSpeeds, so they stay in step.
 */
#include "cli/line_options.h"

#include "cli/journal_options.h"
#include "cli/machine_defaults.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "settings/remembered_choices.h"

namespace velior::cli {
namespace {

std::vector<long> SpeedValues()
{
    // Widened to long for the checks of the options; the readers below narrow the values again.
    return {kLineSpeeds.begin(), kLineSpeeds.end()};
}

}  // namespace

std::string SpeedsHelp(bool markDefault)
{
    std::string help;
    for (const std::uint32_t speed : kLineSpeeds) {
        if (!help.empty()) help += ", ";
        help += std::to_string(speed);
        if (markDefault && speed == kDefaultLineSpeed) help += std::string(" ") + Tr("(по умолчанию)");
    }
    return help;
}

std::uint32_t ReadLineSpeed(const Options& options, std::uint32_t fallback)
{
    return static_cast<std::uint32_t>(options.OneOf("speed", SpeedValues(), fallback));
}

std::vector<std::uint32_t> ReadLineSpeeds(const Options& options)
{
    std::vector<std::uint32_t> speeds;
    for (const long speed : options.EachOneOf("speed", SpeedValues())) speeds.push_back(static_cast<std::uint32_t>(speed));
    return speeds;
}

EcrNumber ReadEcrNumber(const std::string& text)
{
    const std::optional<EcrNumber> ecr = EcrNumber::Parse(text);
    if (!ecr) throw UsageError(Fill(Tr("номер ЭККА (--ecr) должен состоять из двух цифр от 00 до 99, а не «%1»"), {text}));
    return *ecr;
}

void AddLineOptions(Options& options)
{
    options.AddValue("port", "PORT",
                     Tr("порт: COM1..COM99 или путь к устройству (обязателен, если не задан для компьютера)"));
    options.AddValue("speed", "BAUD", Fill(Tr("скорость: %1"), {SpeedsHelp(true)}));
    options.AddValue("ecr", "NN", Fill(Tr("номер ЭККА, две цифры от 00 до 99 (по умолчанию %1)"), {EcrNumber().Text()}));
    options.AddFlag("yes", Tr("не спрашивать о Z-отчете (он уже сделан)"));
    AddJournalOptions(options);
}

LineOptions ReadLineOptions(const Options& options)
{
    LineOptions read;
    LineSettings& line = read.line;
    // Without an option, what an administrator set for the machine, then the built-in default.
    const LineSettings byDefault = LoadLine(MachineDefaults(), {});
    const std::optional<std::string> port = LoadPort(MachineDefaults());
    // The machine's port serves only when --port is absent; with neither, Required raises the
    // usage error.
    line.port = port && !options.Value("port") ? *port : options.Required("port");
    // Catches an empty --port as well as an empty port set for the machine.
    if (line.port.empty()) throw UsageError(Tr("пустое значение --port"));
    line.speed = ReadLineSpeed(options, byDefault.speed);
    line.ecr = byDefault.ecr;
    // Parsed only when given, so the default number stands otherwise; a bad one throws from
    // ReadEcrNumber.
    if (auto text = options.Value("ecr")) line.ecr = ReadEcrNumber(*text);
    read.yes = options.Flag("yes");
    read.journal = ReadJournalChoice(options);
    return read;
}

}  // namespace velior::cli
