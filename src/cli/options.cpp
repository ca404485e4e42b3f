#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>

#include "cli/cli_texts.h"
#include "res/version.h"

namespace velior::cli {
namespace {

constexpr std::size_t kHelpWidth = 79;    // columns: help lines stay under 80
constexpr std::size_t kOptionColumn = 24;  // where an option's description starts

// Characters, not bytes: the texts are UTF-8.
std::size_t Columns(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The words of one line; a bracketed group is one word.
std::vector<std::string> Words(const std::string& line)
{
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
    if (Columns(line) + 1 > kOptionColumn) {
        line += "\n";
        line.append(kOptionColumn, ' ');
    } else {
        line.append(kOptionColumn - Columns(line), ' ');
    }
    return line + WrapText(help, kHelpWidth, std::string(kOptionColumn, ' ')) + "\n";
}

}  // namespace

Options::Options(std::string usage, std::string summary) : usage(std::move(usage)), summary(std::move(summary)) {}

void Options::AddValue(const std::string& name, const std::string& valueName, const std::string& help)
{
    declarations.push_back({name, valueName, help});
}

void Options::AddFlag(const std::string& name, const std::string& help)
{
    declarations.push_back({name, {}, help});
}

void Options::SetPositional(std::vector<std::string> names)
{
    positionalNames = std::move(names);
}

const Options::Declared* Options::Find(const std::string& name) const
{
    auto it = std::find_if(declarations.begin(), declarations.end(), [&](const Declared& d) { return d.name == name; });
    return it == declarations.end() ? nullptr : &*it;
}

bool Options::Parse(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Help();
            return false;
        }
        if (arg == "--version") {
            std::cout << kVersionLine << "\n";
            return false;
        }
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg.size() > 1 && arg[0] == '-' && arg != "-") throw UsageError("неизвестный параметр " + arg);
            positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const Declared* option = Find(name);
        if (option == nullptr) throw UsageError("неизвестный параметр --" + name);
        if (option->valueName.empty()) {
            if (inlineValue) throw UsageError("параметр --" + name + " не принимает значения");
            flags.push_back(name);
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) throw UsageError("параметру --" + name + " не хватает значения");
            value = args[++i];
        }
        auto old = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        if (old != values.end()) throw UsageError("параметр --" + name + " указан дважды");
        values.emplace_back(name, value);
    }
    if (positional.size() < positionalNames.size())
        throw UsageError("не указан " + positionalNames[positional.size()]);
    if (positional.size() > positionalNames.size())
        throw UsageError("лишний аргумент " + positional[positionalNames.size()]);
    return true;
}

bool Options::Flag(const std::string& name) const
{
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::optional<std::string> Options::Value(const std::string& name) const
{
    for (const auto& [key, value] : values)
        if (key == name) return value;
    return std::nullopt;
}

std::string Options::Required(const std::string& name) const
{
    auto value = Value(name);
    if (!value) throw UsageError("не указан обязательный параметр --" + name);
    return *value;
}

int Options::Int(const std::string& name, int min, int max, int fallback) const
{
    auto text = Value(name);
    if (!text) return fallback;
    auto number = ParseNumber(*text);
    if (!number || *number < min || *number > max)
        throw UsageError("значение --" + name + " должно быть целым числом от " + std::to_string(min) + " до " +
                         std::to_string(max) + ", а не «" + *text + "»");
    return static_cast<int>(*number);
}

long Options::OneOf(const std::string& name, const std::vector<long>& allowed, long fallback) const
{
    auto text = Value(name);
    if (!text) return fallback;
    auto number = ParseNumber(*text);
    if (!number || std::find(allowed.begin(), allowed.end(), *number) == allowed.end()) {
        std::string list;
        for (long a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
        throw UsageError("значение --" + name + " должно быть одним из: " + list + ", а не «" + *text + "»");
    }
    return *number;
}

std::string Options::Help() const
{
    const std::string usagePrefix = texts::kUsage;
    std::string text = usagePrefix + WrapText(usage, kHelpWidth, std::string(Columns(usagePrefix), ' ')) + "\n" +
                       WrapText(summary, kHelpWidth, "") + "\n\n" + texts::kOptionsHeading + "\n";
    for (const Declared& option : declarations) {
        const std::string left = "--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        text += OptionLine(left, option.help);
    }
    text += OptionLine("-h, --help", texts::kHelpOption);
    text += OptionLine("--version", texts::kVersionOption);
    return text;
}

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
    if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace velior::cli
