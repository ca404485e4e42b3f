/*
 * Builds a command's options on top of CLI11 and words each usage problem itself. A command
 * declares its options and positionals first, then calls Parse, then reads values through the
 * typed readers. Parse checks the raw arguments, completes options given alone, lets CLI11 store
 * the results, and only then looks for extras, duplicates and missing positionals. The readers
 * convert stored text on demand, so a bad number is reported when it is read, not during the
 * parse. Help is laid out here too, by WrapText, which measures in characters.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>

#include "cli/cli_texts.h"
#include "cli/run_report.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "res/strings.h"
#include "res/version.h"

namespace velior::cli {
namespace {

constexpr std::size_t kHelpWidth = 79;     // columns: help lines stay under 80
constexpr std::size_t kOptionColumn = 24;  // where an option's description starts

// Characters, not bytes: the texts are UTF-8.
std::size_t Columns(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "да" is 4
    // bytes but 2 columns.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The words of one line; a bracketed group is one word.
std::vector<std::string> Words(const std::string& line)
{
    // Runs of spaces give no empty words. A stray ']' is ignored, while a '[' that is never closed
    // glues the rest of the line into one word.
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    for (const char c : line) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        if (c == ' ' && depth == 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::string OptionLine(const std::string& left, const std::string& help)
{
    std::string line = "  " + left;
    // The extra 1 keeps at least one space before the description. With two leading spaces, a left
    // part of 21 characters still fits (23 + 1 = 24); one of 22 moves the description to the next
    // line.
    if (Columns(line) + 1 > kOptionColumn) {
        line += "\n";
        line.append(kOptionColumn, ' ');
    } else {
        line.append(kOptionColumn - Columns(line), ' ');
    }
    // WrapText counts the indent on its first line without writing it, which is right here because
    // the line is already filled up to kOptionColumn.
    return line + WrapText(help, kHelpWidth, std::string(kOptionColumn, ' ')) + "\n";
}

// The option's name as the user writes it: "--port".
std::string LongName(const CLI::Option& option)
{
    // Needs an option with at least one long name. Positionals have none, so callers must skip
    // them first.
    return "--" + option.get_lnames().front();
}

bool IsFlag(const CLI::Option& option)
{
    // Flags expect no items at all, whereas a value option expects one.
    return option.get_items_expected_max() == 0;
}

long CheckedOneOf(const std::string& name, const std::string& text, const std::vector<long>& allowed)
{
    const std::optional<long> number = ParseNumber(text);
    // Text that is no number and a number outside the list end in the same message, which lists
    // the allowed values: for {4800, 9600}, "1200" is answered with "4800, 9600".
    if (!number || std::find(allowed.begin(), allowed.end(), *number) == allowed.end()) {
        std::string list;
        for (long a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
        throw UsageError(Fill(Tr("значение --%1 должно быть одним из: %2, а не «%3»"), {name, list, text}));
    }
    return *number;
}

}  // namespace

Options::Options(std::string usage, std::string summary)
    : usage(std::move(usage)), summary(std::move(summary)), app(std::make_unique<CLI::App>())
{
    // Unknown options and extra arguments are collected rather than refused, so that they are
    // named in the program's language after the parse.
    app->allow_extras();
    // Options are written with - and -- everywhere. On Windows CLI11 would also read "/name" as an
    // option, and a drive-rooted path such as /logos/a.png would be refused as an extra argument.
    app->allow_windows_style_options(false);
    app->set_help_flag("-h,--help", Tr(strings::kHelpOption));
    app->set_version_flag("--version", std::string(kVersionLine), Tr(strings::kVersionOption));
    // The lambda keeps this, so the object must stay at its address; the deleted copy operations
    // see to that.
    app->formatter_fn([this](const CLI::App*, std::string, CLI::AppFormatMode) { return Help(); });
}

// Defined here because the header only forward-declares CLI::App, and unique_ptr needs the
// complete type to delete it.
Options::~Options() = default;

void Options::AddValue(const std::string& name, const std::string& valueName, const std::string& help)
{
    // Every occurrence is kept, so that one given twice is named rather than silently replaced.
    app->add_option("--" + name, help)->type_name(valueName)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void Options::AddFlag(const std::string& name, const std::string& help)
{
    app->add_flag("--" + name, help)->disable_flag_override();
}

void Options::AddJson()
{
    AddFlag("json", Tr(texts::kJsonOption));
}

void Options::AddRepeatable(const std::string& name, const std::string& valueName, const std::string& help)
{
    AddValue(name, valueName, help);
    // Stored with the dashes, since Parse compares these entries with LongName.
    repeatable.push_back("--" + name);
}

void Options::AddOptionalValue(const std::string& name, const std::string& valueName, std::vector<std::string> words,
                               std::string alone, const std::string& help)
{
    AddValue(name, valueName, help);
    // To CLI11 this is an ordinary value option; CompleteOptionalValues supplies the value before
    // CLI11 sees the arguments.
    optionalValues.push_back({"--" + name, std::move(words), std::move(alone)});
}

void Options::SetPositional(std::vector<std::string> names, std::size_t required)
{
    positionalNames = std::move(names);
    // Clamping turns the default of size_t(-1) into "all of them": with two names it becomes 2.
    requiredPositional = std::min(required, positionalNames.size());
    // Sized before the loop because CLI11 keeps references to these strings. Growing the vector
    // afterwards would leave them dangling.
    positional.assign(positionalNames.size(), {});
    for (std::size_t i = 0; i < positional.size(); ++i) app->add_option("argument" + std::to_string(i), positional[i]);
}

// Returns true when the values are ready to be read and throws UsageError on bad usage. Help and
// version leave through exceptions inside app->parse, so they are answered even when positionals
// are missing or unknown options are present. The checks in RefuseMisgivenValues still come first:
// "--port --help" is a port without its value.
bool Options::Parse(const std::vector<std::string>& given, RunReport& report)
{
    RefuseMisgivenValues(given);
    // Relies on the check above: no value option is followed by a "--" word any more, so an
    // argument equal to an optional-value name is not the value of another option.
    const std::vector<std::string> args = CompleteOptionalValues(given);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    // The handlers go from specific to general. The first three exception types derive from
    // CLI::ParseError, so its handler must stay last or it would swallow them.
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        report.Out() << Help() << std::flush;
        report.End(kEndHelp, "");
        return false;
    } catch (const CLI::CallForVersion& version) {
        report.Out() << version.what() << "\n" << std::flush;
        report.Result().version = version.what();
        report.End(kEndVersion, "");
        return false;
    } catch (const CLI::ArgumentMismatch&) {
        // With every value option taking one value and every occurrence kept, the only mismatch
        // left is a value option at the very end, without its value.
        throw UsageError(Fill(Tr("параметру %1 не хватает значения"), {args.back()}));
    } catch (const CLI::ParseError& error) {
        throw UsageError(Fill(Tr("ошибка в параметрах: %1"), {error.what()}));
    }

    if (const std::vector<std::string> extras = app->remaining(); !extras.empty()) {
        const std::string& extra = extras.front();
        // A lone "-" is a positional, so a surplus one is an extra argument rather than an unknown
        // option. For an unknown "--foo=3" the message names just "--foo".
        if (extra.size() > 1 && extra[0] == '-')
            throw UsageError(Fill(Tr("неизвестный параметр %1"), {extra.substr(0, extra.find('='))}));
        throw UsageError(Fill(Tr("лишний аргумент %1"), {extra}));
    }
    for (const CLI::Option* option : app->get_options()) {
        // Positionals must be skipped before LongName is called below. Flags are skipped because
        // repeating one changes nothing: Flag only asks whether the count is above zero.
        if (option->get_positional() || IsFlag(*option)) continue;
        if (std::find(repeatable.begin(), repeatable.end(), LongName(*option)) != repeatable.end()) continue;
        if (option->count() > 1) throw UsageError(Fill(Tr("параметр %1 указан дважды"), {LongName(*option)}));
    }
    // Positionals fill from the left, so the first gap found is the one to name.
    for (std::size_t i = 0; i < requiredPositional; ++i) {
        if (!HasPositional(i))
            throw UsageError(Fill(Tr("не указан %1"), {positionalNames[i]}));
    }
    return true;
}

bool Options::HasPositional(std::size_t index) const
{
    // The bounds test must come first, as get_option throws for a name that was never added.
    // Asking for the count instead of testing the string tells an empty argument from an absent
    // one.
    return index < positional.size() && app->get_option("argument" + std::to_string(index))->count() > 0;
}

std::vector<std::string> Options::CompleteOptionalValues(const std::vector<std::string>& args) const
{
    std::vector<std::string> completed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto option = std::find_if(optionalValues.begin(), optionalValues.end(),
                                         [&](const OptionalValue& o) { return o.name == args[i]; });
        // With words {"a", "b"} and alone "a", "--x b" stays two arguments, while "--x pic.png"
        // becomes "--x=a" and "pic.png". An argument already written "--x=b" does not equal the
        // name and is copied unchanged.
        const bool valueFollows =
            option != optionalValues.end() && i + 1 < args.size() &&
            std::find(option->words.begin(), option->words.end(), args[i + 1]) != option->words.end();
        completed.push_back(option == optionalValues.end() || valueFollows ? args[i] : args[i] + "=" + option->alone);
    }
    return completed;
}

void Options::RefuseMisgivenValues(const std::vector<std::string>& args) const
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto equals = arg.find('=');
        if (arg.rfind("--", 0) != 0) continue;
        // For "--port=COM1" this looks up "--port"; without '=' the position is npos and substr
        // yields the whole argument. Unknown names pass here and are reported by Parse from the
        // extras.
        const CLI::Option* option = app->get_option_no_throw(arg.substr(0, equals));
        if (option == nullptr) continue;
        if (equals == std::string::npos) {
            // A value never starts with "--": "--port --yes" is a port without its value, never a
            // port named "--yes" and a write without the question's answer.
            const bool optionalValue = std::any_of(optionalValues.begin(), optionalValues.end(),
                                                   [&](const OptionalValue& o) { return o.name == arg; });
            // Only a double dash counts as a missing value, so "--port -5" gets through. A value
            // option at the very end also passes and is caught as CLI11's mismatch.
            if (!IsFlag(*option) && !optionalValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0)
                throw UsageError(Fill(Tr("параметру %1 не хватает значения"), {arg}));
            continue;
        }
        if (IsFlag(*option)) throw UsageError(Fill(Tr("параметр %1 не принимает значения"), {arg.substr(0, equals)}));
        // This covers "--port=" only. An empty string given as a separate argument is not refused
        // here.
        if (equals + 1 == arg.size()) throw UsageError(Fill(Tr("пустое значение %1"), {arg.substr(0, equals)}));
    }
}

// An option the command does not declare is never given: shared readers ask for options that only
// some commands have.
bool Options::Flag(const std::string& name) const
{
    const CLI::Option* option = app->get_option_no_throw("--" + name);
    return option != nullptr && option->count() > 0;
}

std::optional<std::string> Options::Value(const std::string& name) const
{
    const CLI::Option* option = app->get_option_no_throw("--" + name);
    if (option == nullptr || option->results().empty()) return std::nullopt;
    // After Parse an option that is not repeatable has at most one result; for a repeatable one
    // this is the first, and Values gives the rest.
    return option->results().front();
}

std::vector<std::string> Options::Values(const std::string& name) const
{
    const CLI::Option* option = app->get_option_no_throw("--" + name);
    if (option == nullptr) return {};
    return option->results();
}

std::string Options::Required(const std::string& name) const
{
    auto value = Value(name);
    // Only absence is refused; an empty value is returned as it is.
    if (!value) throw UsageError(Fill(Tr("не указан обязательный параметр --%1"), {name}));
    return *value;
}

int Options::Int(const std::string& name, int min, int max, int fallback) const
{
    auto text = Value(name);
    if (!text) return fallback;
    auto number = ParseNumber(*text);
    // The range is tested on the long, before the cast, so the cast cannot lose anything.
    // ParseNumber accepts no sign, so negative input is refused even if min is below zero. The
    // fallback is not checked.
    if (!number || *number < min || *number > max)
        throw UsageError(Fill(Tr("значение --%1 должно быть целым числом от %2 до %3, а не «%4»"),
                              {name, std::to_string(min), std::to_string(max), *text}));
    return static_cast<int>(*number);
}

long Options::OneOf(const std::string& name, const std::vector<long>& allowed, long fallback) const
{
    const std::optional<std::string> text = Value(name);
    return text ? CheckedOneOf(name, *text, allowed) : fallback;
}

std::vector<long> Options::EachOneOf(const std::string& name, const std::vector<long>& allowed) const
{
    std::vector<long> numbers;
    // An option not given yields an empty list; the first bad value throws and no partial list is
    // returned.
    for (const std::string& text : Values(name)) numbers.push_back(CheckedOneOf(name, text, allowed));
    return numbers;
}

std::string Options::Help() const
{
    const std::string usagePrefix = Tr(strings::kUsage);
    // Continuation lines of the synopsis are indented by the prefix's width in characters, which
    // lines them up under its first word.
    std::string text = usagePrefix + WrapText(usage, kHelpWidth, std::string(Columns(usagePrefix), ' ')) + "\n" +
                       WrapText(summary, kHelpWidth, "") + "\n\n" + Tr(strings::kOptionsHeading) + "\n";
    for (const CLI::Option* option : app->get_options()) {
        // Positionals have no long name to print. Help and version are left out here and added
        // after the loop, so they come last.
        if (!option->nonpositional() || option == app->get_help_ptr() || option == app->get_version_ptr()) continue;
        const std::string valueName = option->get_type_name();
        text += OptionLine(LongName(*option) + (valueName.empty() ? "" : " " + valueName), option->get_description());
    }
    text += OptionLine("-h, --help", Tr(strings::kHelpOption));
    text += OptionLine("--version", Tr(strings::kVersionOption));
    return text;
}
// Fills each line greedily, the indent counting towards width. With width 10 and an indent of two,
// "aaaa bbbb cc" breaks before "bbbb" (6 + 1 + 4 = 11) and keeps "cc" beside it (6 + 1 + 2 = 9).
std::string WrapText(const std::string& text, std::size_t width, const std::string& indent)
{
    std::string wrapped;
    std::istringstream lines(text);
    std::string line;
    for (bool firstLine = true; std::getline(lines, line); firstLine = false) {
        if (!firstLine) wrapped += "\n" + indent;
        std::size_t column = Columns(indent);
        bool lineStarted = false;
        for (const std::string& word : Words(line)) {
            // A word wider than the line is written whole: lineStarted is false at the start of a
            // line, so there is no endless breaking.
            if (lineStarted && column + 1 + Columns(word) > width) {
                wrapped += "\n" + indent;
                column = Columns(indent);
                lineStarted = false;
            }
            if (lineStarted) {
                wrapped += ' ';
                ++column;
            }
            wrapped += word;
            column += Columns(word);
            lineStarted = true;
        }
    }
    return wrapped;
}

std::optional<long> ParseNumber(const std::string& text)
{
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars reads a leading minus by itself, hence the explicit test. Comparing ptr with end
    // refuses trailing text such as "9600x", and ec reports overflow. Leading zeros are accepted:
    // "007" is 7.
    if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace velior::cli
