#pragma once
// Whether a register already holds a command list, told from history.csv: what a rollout run every
// day asks before it writes (velior-cli write --if-changed). A register is one port or adapter and
// one number; the speed it was reached at does not matter.
//
// Only the register's last write that may have reached it counts: a write that ended part way after
// a success has left part of another logo, so the list counts as written only when that last write
// succeeded. A write whose port could not be opened sent nothing and is passed over. A history.csv
// of another form (another header) tells nothing: the list is then written.

#include <optional>
#include <string>
#include <string_view>

#include "register/ecr_number.h"

namespace velior {

struct RegisterAddress {
    std::string port;                   // as the write names it: COMn or a device path
    std::optional<std::string> device;  // what the port resolves to now, when it resolves
    EcrNumber ecr;
};

// The date of the register's last write, as history.csv has it, when that write succeeded with
// the list whose SHA-256 (hex, as the history writes it) is sha256; nullopt otherwise.
std::optional<std::string> SameListWrittenAt(std::string_view history, const RegisterAddress& address,
                                             std::string_view sha256);

// history.csv of the journal folder, whole; empty when there is none or it cannot be read.
std::string ReadHistory(const std::string& folder);

}  // namespace velior
