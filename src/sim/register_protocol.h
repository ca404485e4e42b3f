#pragma once
// The register's side of the link protocol, fed the bytes the host sends, without any I/O.
//
// It recognises the wake-up (DC1 DC1 and two ECR digits), command frames (LF, printable text, CR,
// two check bytes) and the end of a write (three DC3). Host ACK bytes are ignored wherever they
// fall outside a frame's check bytes; any other stray byte is dropped until the next LF or DC1.
// Each recognised sequence yields events: the answer to send (as the separate writes that must
// reach the host one by one), a hang-up, the end of a write. Fault options shape the answers.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/cash_register.h"
#include "register/ecr_number.h"
#include "sim/simulated_logo.h"

namespace velior::sim {

// Faults the simulated register can show. Command numbers count command frames from 1 over the
// register's life, good or bad check bytes alike; wake-ups are not commands. 0 means off.
struct FaultOptions {
    bool silent = false;                 // answer nothing at all
    int nakOn = 0;                       // answer this command with a lone NAK
    int noAnswer = 0;                    // leave this command unanswered
    bool dribble = false;                // every answer byte by byte, each its own write
    std::chrono::milliseconds delay{0};  // hold every answer this long (applied by the server)
    bool joinAck = false;                // the ACK and the reply in one write instead of a lone ACK first
    int hangUpAfter = 0;                 // close the line once this command has been dealt with
};

// Counts over the register's life, and the writes.
struct RegisterState {
    int wakeUps = 0;       // wake-ups for one of this register's numbers
    int otherWakeUps = 0;  // wake-ups for another number, left unanswered
    int frames = 0;        // command frames received
    int commandsAnswered = 0;
    int commandsRefused = 0;     // NAK: bad check bytes or the nakOn fault
    int commandsUnanswered = 0;  // silent or noAnswer
    int badCheckBytes = 0;
    int unrecognised = 0;               // accepted texts that are neither a logo header nor a row
    int writesEnded = 0;                // end sequences received
    int hostAcks = 0;                   // ACK bytes the host sent while it waited (not check bytes)
    std::size_t discardedBytes = 0;     // stray bytes dropped while finding the next sequence
    ReceivedWrite current;              // the write under way
    std::optional<ReceivedWrite> last;  // the last write that ended
};

struct ProtocolEvent {
    enum class Kind {
        Answer,      // send writes, each reaching the host on its own, in order
        HangUp,      // close the line once the answers before it have been taken
        WriteEnded,  // an end sequence came
    };
    Kind kind;
    std::vector<Bytes> writes;           // Answer
    std::optional<ReceivedWrite> ended;  // WriteEnded: the write it ended
};

class RegisterProtocol {
public:
    // ecrNumbers: the numbers it answers to, several when one simulator stands for several
    // registers on one line. Commands are taken whichever number woke it: the numbers share one logo.
    RegisterProtocol(std::vector<EcrNumber> ecrNumbers, FaultOptions faults);

    // Takes bytes from the host in any split; returns the events they complete, in order.
    std::vector<ProtocolEvent> Feed(const std::uint8_t* data, std::size_t count);

    const RegisterState& State() const { return state; }

private:
    enum class Phase { Idle, WakeUpStart, WakeUpDigits, FrameText, FrameCheck };

    void Step(std::uint8_t byte, std::vector<ProtocolEvent>& events);
    void StartFrame();
    void Drop(std::size_t count);
    void OnWakeUp(std::vector<ProtocolEvent>& events);
    void OnFrame(std::vector<ProtocolEvent>& events);
    void OnEndSequence(std::vector<ProtocolEvent>& events);
    void AddAnswer(const Bytes& reply, bool ackFirst, std::vector<ProtocolEvent>& events) const;

    std::vector<EcrNumber> ecrNumbers;
    FaultOptions faults;
    RegisterState state;

    Phase phase = Phase::Idle;
    std::string text;  // frame text, or the wake-up digits so far
    Bytes check;       // check bytes so far
    int dc3Run = 0;
};


}  // namespace velior::sim
