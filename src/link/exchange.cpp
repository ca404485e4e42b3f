// The frame exchange: one request written to the register and its reply gathered under a single
// deadline, with ACK bytes sent to the register on every pass of every wait. The byte rules live in
// reply_gatherer; this file moves bytes and watches the deadline. Checking the deadline never
// sleeps; the only waits are the line's own, of at most kWaitStep each. Wherever the deadline is
// noticed, what waits in the input queue is read once more (AtDeadline): a reply that came in time
// but was read late, because the program was not scheduled, still answers the request.

#include <new>

#include "link/cash_register.h"
#include "link/reply_gatherer.h"

namespace velior {
namespace {

constexpr std::chrono::milliseconds kWaitStep{1};

class ExchangeRun {
public:
    ExchangeRun(SerialLine& line, const Deadline& deadline, Bytes& reply, std::uint8_t& status, std::size_t& acks)
        : line(line), deadline(deadline), reply(reply), status(status), acks(acks)
    {
    }

    int Run(const Bytes& bytes)
    {
        // A reply that came after an earlier request's deadline may still wait in the input queue;
        // it can never answer this request, which has not even been written.
        line.DiscardInput();
        if (const int failed = Write(bytes); failed != 0) return failed;
        Ack();
        if (deadline.Passed()) return AtDeadline(Keep);
        return Gather();
    }

private:
    // 0 once the bytes have been handed to the line, else the exchange's result. No ACK goes out
    // while the write is pending: it would only queue behind the request.
    int Write(const Bytes& bytes)
    {
        WriteState state = line.StartWrite(bytes.data(), bytes.size());
        while (state == WriteState::Pending) {
            if (deadline.Passed()) return CleanUp(LINK_WRITE_TIMEOUT);
            state = line.WaitWriteDone(kWaitStep);
        }
        return state == WriteState::Done ? 0 : CleanUp(LINK_WRITE_FAILED);
    }

    int Gather()
    {
        for (;;) {
            // Wait pass: until bytes arrive.
            Ack();
            if (deadline.Passed()) return AtDeadline(Discard);
            for (;;) {
                const InputState input = line.WaitForInput(kWaitStep);
                Ack();
                if (input == InputState::Ready) break;
                // A vanished device ends the exchange at once instead of waiting out the deadline.
                if (input == InputState::Gone) return Drop(LINK_EMPTY_READ);
                if (deadline.Passed()) return AtDeadline(Keep);
            }
            // Read passes: as long as bytes keep waiting.
            for (;;) {
                Ack();
                if (deadline.Passed()) return AtDeadline(Discard);
                const std::size_t waiting = line.InputCount();
                if (waiting == 0) break;
                chunk.assign(waiting, 0);
                const bool late = deadline.Passed();
                Ack();
                if (late) return AtDeadline(Discard);
                const std::size_t got = line.Read(chunk.data(), waiting);
                Ack();
                if (got == 0) return Drop(LINK_EMPTY_READ);
                switch (TakeRead(reply, chunk.data(), got)) {
                    case ReadOutcome::LoneNak:
                        status = kNAK;
                        return CleanUp(LINK_NAK);
                    case ReadOutcome::LoneAck:
                        status = kACK;
                        break;
                    case ReadOutcome::Incomplete:
                        Ack();
                        continue;
                    case ReadOutcome::Complete:
                        Ack();
                        return Answered();
                }
                break;  // a lone ACK ends the pass
            }
            // End of pass.
            Ack();
            if (deadline.Passed()) return AtDeadline(Keep);
        }
    }

    int Answered()
    {
        if (reply.front() == kACK) status = kACK;
        return LINK_REPLY;  // the line is left as the last read left it
    }

    // What a time-out does with the part of the reply gathered so far.
    enum Partial { Keep, Discard };

    // The deadline has passed, but the reply may have come in time and only been read late. What
    // waits now is read once: a reply it completes is the answer (input was discarded before the
    // request, so nothing else can complete it); anything else is the time-out, and bytes that come
    // later are never read.
    int AtDeadline(Partial partial)
    {
        const std::size_t waiting = line.InputCount();
        if (waiting > 0) {
            chunk.assign(waiting, 0);
            const std::size_t got = line.Read(chunk.data(), waiting);
            if (got > 0 && TakeRead(reply, chunk.data(), got) == ReadOutcome::Complete) return Answered();
        }
        return partial == Keep ? CleanUp(LINK_TIMEOUT) : Drop(LINK_TIMEOUT);
    }

    // Only the ACK bytes that went out are counted: the line skips one while the wire is busy, so
    // the count never exceeds what the line carries.
    void Ack()
    {
        if (line.TransmitImmediate(kACK)) ++acks;
    }

    // Pending output and both queues are discarded; the reply gathered so far stays with the caller.
    int CleanUp(int result)
    {
        line.Purge();
        return result;
    }

    int Drop(int result)
    {
        reply.clear();
        return CleanUp(result);
    }

    SerialLine& line;
    const Deadline& deadline;
    Bytes& reply;
    std::uint8_t& status;
    std::size_t& acks;
    Bytes chunk;  // one read
};

}  // namespace
}  // namespace velior

int CCashRegister::Exchange(const Bytes& bytes, Bytes& reply, std::uint8_t& status, std::size_t& acks)
{
    reply.clear();
    velior::SerialLine& line = *port.Line();
    // Without a timer the deadline is kept on the steady clock, so an exchange always waits its time.
    velior::Deadline fallback(velior::Clock::Steady());
    velior::Deadline& deadline = timer ? *timer : fallback;
    deadline.Arm(velior::kExchangeDeadline);
    try {
        return velior::ExchangeRun(line, deadline, reply, status, acks).Run(bytes);
    } catch (const std::bad_alloc&) {
        // A read or the reply could not get memory, so no reply can be gathered: reported as a read
        // that delivered nothing, with the reply dropped; the writer counts the command unanswered.
        reply.clear();
        line.Purge();
        return LINK_EMPTY_READ;
    }
}
