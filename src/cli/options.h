#pragma once
// The options of one velior-cli subcommand, parsed by CLI11, with the messages and the help in
// Russian. Options are "--name value" or "--name=value"; flags are "--name". Everything else is
// positional ("-" too: it stands for standard input; and on Windows a word beginning with "/",
// which is a drive-rooted path there, never an option). Every command has -h/--help and --version.
// The help names each option's value (PORT, BAUD, NN, FILE, ...) and keeps its lines under 80
// columns. Values are kept as given and checked when read, so that each message names the option
// and the value. Every problem is thrown as UsageError, which main turns into its message and exit
// code 2 (and with --json its result line). Every command but simulate takes --json (AddJson).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace CLI {
class App;
}  // namespace CLI

namespace velior::cli {

class RunReport;

// Bad usage; or, with another ending, input or output the command cannot use. Exit code 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message, const CliEnding& ending = kEndBadUsage)
        : std::runtime_error(message), ending(ending)
    {
    }
    const CliEnding& Ending() const { return ending; }

private:
    CliEnding ending;
};

// A picture or a command file that cannot be used (missing, unreadable, undecodable, too large).
class InputError : public UsageError {
public:
    explicit InputError(const std::string& message) : UsageError(message, kEndBadInput) {}
};

class Options {
public:
    // usage: the synopsis of --help, such as "velior-cli send FILE --port PORT [...]".
    Options(std::string usage, std::string summary);
    ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // valueName: what the value is, in the help ("PORT", "0-255").
    void AddValue(const std::string& name, const std::string& valueName, const std::string& help);
    void AddFlag(const std::string& name, const std::string& help);
    // --json: JSON Lines on stdout (run_report.h). main looks for it before any parse.
    void AddJson();
    // A value option that may be given several times (find's --port, --speed, --ecr).
    void AddRepeatable(const std::string& name, const std::string& valueName, const std::string& help);
    // An option that may stand alone: "--name WORD" when WORD is one of words, otherwise "--name"
    // alone means "--name=alone" and the next argument stays what it is. "--name=value" is read as
    // any value option is (and checked when read).
    void AddOptionalValue(const std::string& name, const std::string& valueName, std::vector<std::string> words,
                          std::string alone, const std::string& help);
    // positional: how many positional arguments the command takes, and their names for messages;
    // the first `required` of them must be given (all, unless said). Once, before Parse.
    void SetPositional(std::vector<std::string> names, std::size_t required = static_cast<std::size_t>(-1));

    // Parses args (without the program and subcommand names). Returns false when --help or
    // --version was asked for: the answer has been printed on report.Out() and recorded in report.
    bool Parse(const std::vector<std::string>& args, RunReport& report);

    const std::string& Positional(std::size_t index) const { return positional.at(index); }
    bool HasPositional(std::size_t index) const;
    bool Flag(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Values(const std::string& name) const;
    std::string Required(const std::string& name) const;
    // An integer option within [min, max]; fallback when absent.
    int Int(const std::string& name, int min, int max, int fallback) const;
    // An integer option that must be one of allowed; every value of a repeatable one, each checked so.
    long OneOf(const std::string& name, const std::vector<long>& allowed, long fallback) const;
    std::vector<long> EachOneOf(const std::string& name, const std::vector<long>& allowed) const;

    std::string Help() const;

private:
    void RefuseMisgivenValues(const std::vector<std::string>& args) const;
    // The arguments with each optional-value option given alone made "--name=alone".
    std::vector<std::string> CompleteOptionalValues(const std::vector<std::string>& args) const;

    struct OptionalValue {
        std::string name;  // "--dither"
        std::vector<std::string> words;
        std::string alone;
    };

    std::string usage;
    std::string summary;
    std::vector<std::string> positionalNames;
    std::size_t requiredPositional = 0;
    std::vector<std::string> positional;  // CLI11 writes into these
    std::vector<std::string> repeatable;  // names of the options that may be given several times
    std::vector<OptionalValue> optionalValues;
    std::unique_ptr<CLI::App> app;
};

// The lines of text broken at spaces so that none is wider than width characters, where a word
// allows; each line but the first starts with indent. Explicit line breaks are kept, and a space
// inside brackets does not break ("[--speed BAUD]" stays whole).
std::string WrapText(const std::string& text, std::size_t width, const std::string& indent);

// Parses a whole decimal number; nullopt for anything else (sign, spaces, overflow included).
std::optional<long> ParseNumber(const std::string& text);

}  // namespace velior::cli
