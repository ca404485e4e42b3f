#pragma once
// CCashRegister: the link through which a write talks to the register. It holds the port and the
// exchange's deadline timer and builds the three byte sequences of the register's protocol:
// the wake-up (DC1 DC1 and the two ECR digits), the command frame (LF, text, CR, two check bytes)
// and the end sequence (three DC3). Every operation reports through its int result, never throws.
//
// Replies: the caller's vector is cleared first and holds whatever the exchange gathered when the
// call returns; with the port closed it is not touched. The caller owns it.
//
// Time: each WakeUp and SendCommand is one exchange that blocks its thread at most about 500 ms
// (kExchangeDeadline, kept by `timer`; without a timer, on the steady clock). SendEndSequence waits
// at most kEndSequenceWait. The link is used by one thread at a time, without a lock.
//
// Journal: after each WakeUp, SendCommand and SendEndSequence that reached the line, `observer`
// (when set) is told what went out and what came back (link/exchange_observer.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_port_ex.h"
#include "platform/clock.h"
#include "register/ecr_number.h"

enum LinkResult : int {
    LINK_PORT_NOT_OPEN = 0,
    LINK_END_SENT = 1,
    LINK_NAK = 14,            // the reply began with a lone NAK
    LINK_EMPTY_READ = 15,     // a read delivered no bytes (or the device vanished)
    LINK_REPLY = 16,          // a complete reply was gathered
    LINK_TIMEOUT = 17,        // the deadline passed after the write had gone out
    LINK_WRITE_FAILED = 18,   // the write neither completed nor became pending
    LINK_WRITE_TIMEOUT = 19,  // the deadline passed while the write was pending
    LINK_END_LOST = 20,       // the end sequence could not be written or did not leave the line in time
};

namespace velior {
inline constexpr std::uint8_t kLF = 0x0A;
inline constexpr std::uint8_t kCR = 0x0D;
inline constexpr std::uint8_t kDC1 = 0x11;
inline constexpr std::uint8_t kDC3 = 0x13;
inline constexpr std::uint8_t kACK = 0x06;
inline constexpr std::uint8_t kNAK = 0x15;
inline constexpr std::chrono::milliseconds kExchangeDeadline{500};
// Three bytes take 6.25 ms at 4800 bit/s; the rest is room for a byte or two queued before them.
inline constexpr std::chrono::milliseconds kEndSequenceWait{100};
inline constexpr std::size_t kFrameOverhead = 4;  // LF, CR and the two check bytes around a command text
}  // namespace velior

using Bytes = std::vector<std::uint8_t>;

class ExchangeObserver;
enum class ExchangeKind;

class CCashRegister {
public:
    CCashRegister() = default;
    CCashRegister(const CCashRegister&) = delete;
    CCashRegister& operator=(const CCashRegister&) = delete;
    virtual ~CCashRegister();

    // The exchange's result (LINK_NAK to LINK_WRITE_TIMEOUT), or LINK_PORT_NOT_OPEN with no traffic
    // and the outputs untouched. status: set to kNAK or kACK by the exchange, else left as it was.
    int WakeUp(velior::EcrNumber ecr, Bytes& reply);
    int SendCommand(const std::string& text, Bytes& reply, std::uint8_t& status);
    // LINK_END_SENT once the three bytes have left the line; LINK_END_LOST when they could not be
    // written or had not gone out within kEndSequenceWait (the line hung up, say). No answer is awaited.
    int SendEndSequence();

    CSerialPortEx port;
    // The deadline of every exchange. The write session creates it before opening the port;
    // the writer releases it at the end of the write. Null when there is none.
    std::unique_ptr<velior::Deadline> timer;
    // Told of every exchange; not owned, null for none. Set while no exchange is under way.
    ExchangeObserver* observer = nullptr;

private:
    // The exchange's result; acks: the ACK bytes it sent.
    int Exchange(const Bytes& bytes, Bytes& reply, std::uint8_t& status, std::size_t& acks);
    // Runs one exchange of the given kind and tells the observer.
    int Exchanged(ExchangeKind kind, const Bytes& bytes, Bytes& reply, std::uint8_t& status);
};

// The frame of one command text: LF, the text, CR and the two check bytes.
Bytes BuildCommandFrame(const std::string& text);
// The wake-up sequence for the register's number.
Bytes BuildWakeUp(velior::EcrNumber ecr);
// Whether the reply an exchange left answers its request (a wake-up or a command): the register's
// answer is longer than 4 bytes; a lone ACK or NAK, or a reply cut short, is none.
bool IsAnswer(const Bytes& reply);
