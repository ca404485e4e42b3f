#pragma once
// A small option parser for the subcommands of velior-cli, with its messages in Russian.
// Options are "--name value" or "--name=value"; flags are "--name". Everything else is positional
// ("-" too: it stands for standard input). Every command has -h/--help and --version. The help
// names each option's value (PORT, BAUD, NN, FILE, ...) and keeps its lines under 80 columns.
// Every problem is thrown as UsageError, which main turns into its message and exit code 2.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velior::cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Options {
public:
    // usage: the synopsis of --help, such as "velior-cli send FILE --port PORT [...]".
    Options(std::string usage, std::string summary);

    // valueName: what the value is, in the help ("PORT", "0-255").
    void AddValue(const std::string& name, const std::string& valueName, const std::string& help);
    void AddFlag(const std::string& name, const std::string& help);
    // positional: how many positional arguments the command takes, and their names for messages.
    void SetPositional(std::vector<std::string> names);

    // Parses args (without the program and subcommand names). Returns false when --help or
    // --version was asked for (the answer has been printed).
    bool Parse(const std::vector<std::string>& args);

    const std::string& Positional(std::size_t index) const { return positional.at(index); }
    bool Flag(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    std::string Required(const std::string& name) const;
    // An integer option within [min, max]; fallback when absent.
    int Int(const std::string& name, int min, int max, int fallback) const;
    // An integer option that must be one of allowed.
    long OneOf(const std::string& name, const std::vector<long>& allowed, long fallback) const;

    std::string Help() const;

private:
    struct Declared {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
    };
    const Declared* Find(const std::string& name) const;

    std::string usage;
    std::string summary;
    std::vector<Declared> declarations;
    std::vector<std::string> positionalNames;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
};

// The lines of text broken at spaces so that none is wider than width characters, where a word
// allows; each line but the first starts with indent. Explicit line breaks are kept, and a space
// inside brackets does not break ("[--speed BAUD]" stays whole).
std::string WrapText(const std::string& text, std::size_t width, const std::string& indent);

// Parses a whole decimal number; nullopt for anything else (sign, spaces, overflow included).
std::optional<long> ParseNumber(const std::string& text);

}  // namespace velior::cli
