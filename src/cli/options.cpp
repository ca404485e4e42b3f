#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace velior::cli {

Options::Options(std::string usage, std::string summary) : usage(std::move(usage)), summary(std::move(summary))
{
    AddFlag("help", "показать эту справку");
}

void Options::AddValue(const std::string& name, const std::string& help)
{
    declarations.push_back({name, help, true});
}

void Options::AddFlag(const std::string& name, const std::string& help)
{
    declarations.push_back({name, help, false});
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
        if (!option->takesValue) {
            if (inlineValue) throw UsageError("параметр --" + name + " не принимает значения");
            if (name == "help") {
                std::cout << Help();
                return false;
            }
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
    std::string text = "Использование: " + usage + "\n" + summary + "\n\nПараметры:\n";
    for (const Declared& option : declarations) {
        std::string left = "  --" + option.name + (option.takesValue ? " ЗНАЧЕНИЕ" : "");
        // Pad by characters, not bytes: the texts are UTF-8.
        const auto width = std::count_if(left.begin(), left.end(), [](char c) { return (c & 0xC0) != 0x80; });
        if (width < 28) left.append(static_cast<std::size_t>(28 - width), ' ');
        text += left + " " + option.help + "\n";
    }
    return text;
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
