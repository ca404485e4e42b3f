#pragma once
// The byte rules of a register's reply, without I/O: what one read does to the reply gathered so far.
// A lone byte is a read of exactly one byte while the reply is still empty; only then do ACK and NAK
// count as such, and neither enters the reply. Every other byte is reply data, ACK and NAK included.
// A reply is complete when it is longer than 3 bytes and CR stands third from its end (two check
// bytes follow; they are not verified).

#include <cstddef>
#include <cstdint>

#include "link/cash_register.h"

namespace velior {

enum class ReadOutcome {
    LoneNak,     // the register refused; the reply stays empty
    LoneAck,     // the register acknowledged; the reply stays empty
    Incomplete,  // appended, more is to come
    Complete,    // appended, and the reply is complete
};

// Takes one read of count bytes (count > 0) into reply. Throws std::bad_alloc when the reply cannot
// grow; the reply is then unchanged.
ReadOutcome TakeRead(Bytes& reply, const std::uint8_t* data, std::size_t count);

bool ReplyComplete(const Bytes& reply);

}  // namespace velior
