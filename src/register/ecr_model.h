#pragma once
// The register models and what depends on the model: the logo's row table, how often the register
// is woken during a write, the letter the settings and velior-cli use for it, and where the logo is
// printed. The defaults are those of a first start of the window and of velior-cli.

#include <optional>
#include <string_view>

namespace velior {

enum class EcrModel { QS480A, QS480B };

// Where the register prints the logo; sent in the header as its number.
enum class LogoPlacement { NONE = 0, BETWEEN_RECEIPTS = 1, AFTER_HEADER = 2, AFTER_ADVERTISING = 3 };

// When a write wakes the register: before every command (QS-480A), or once per run (QS-480B): only
// the first write of the process wakes it, before its first command.
enum class WakeUp { EVERY_COMMAND, ONCE_PER_RUN };

inline constexpr EcrModel kDefaultModel = EcrModel::QS480A;
inline constexpr LogoPlacement kDefaultPlacement = LogoPlacement::BETWEEN_RECEIPTS;

// The table the logo's rows are written to.
inline constexpr int kRowTableA = 136;
inline constexpr int kRowTableB = 139;
constexpr int RowTable(EcrModel model)
{
    return model == EcrModel::QS480A ? kRowTableA : kRowTableB;
}

// QS-480A is woken before every command, QS-480B once per run.
constexpr WakeUp WakeUpFor(EcrModel model)
{
    return model == EcrModel::QS480A ? WakeUp::EVERY_COMMAND : WakeUp::ONCE_PER_RUN;
}

// The model the windows' two buttons stand for: anything but QS-480A chosen counts as QS-480B.
EcrModel ChosenModel(bool qs480aChosen);

// "A" or "B" (either case); nullopt for anything else.
std::optional<EcrModel> ParseEcrModel(std::string_view text);
// "A" or "B", as ParseEcrModel reads it back.
const char* ModelLetter(EcrModel model);
// "QS-480A" or "QS-480B".
const char* ModelName(EcrModel model);

}  // namespace velior
