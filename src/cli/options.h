#pragma once
// A small option parser for the subcommands of velior-cli, with its messages in Russian.
// Options are "--name value" or "--name=value"; flags are "--name". Everything else is positional.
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
    // usage: the first line of --help, such as "velior-cli send FILE --port PORT [...]".
    Options(std::string usage, std::string summary);

    void AddValue(const std::string& name, const std::string& help);
    void AddFlag(const std::string& name, const std::string& help);
    // positional: how many positional arguments the command takes, and their names for messages.
    void SetPositional(std::vector<std::string> names);

    // Parses args (without the program and subcommand names). Returns false when --help was asked
    // for (the help text has been printed).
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
        std::string help;
        bool takesValue;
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

// Parses a whole decimal number; nullopt for anything else (sign, spaces, overflow included).
std::optional<long> ParseNumber(const std::string& text);

}  // namespace velior::cli
