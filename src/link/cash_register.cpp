#include "link/cash_register.h"

#include <iterator>
#include <new>
#include <optional>

#include "link/check_bytes.h"
#include "link/exchange_observer.h"

namespace {

// A frame, or nothing when memory ran out: the link reports that through its result, never by throwing.
template <typename Build>
std::optional<Bytes> TryBuild(Build build)
{
    try {
        return build();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

CCashRegister::~CCashRegister() = default;

int CCashRegister::WakeUp(velior::EcrNumber ecr, Bytes& reply)
{
    if (!port.IsOpen()) return LINK_PORT_NOT_OPEN;
    std::optional<Bytes> frame = TryBuild([&] { return BuildWakeUp(ecr); });
    std::uint8_t status = 0;  // what the register says to a wake-up beyond its reply is not passed on
    return Exchanged(ExchangeKind::WAKE_UP, frame ? *frame : Bytes{}, reply, status);
}

int CCashRegister::SendCommand(const std::string& text, Bytes& reply, std::uint8_t& status)
{
    if (!port.IsOpen()) return LINK_PORT_NOT_OPEN;
    std::optional<Bytes> frame = TryBuild([&] { return BuildCommandFrame(text); });
    return Exchanged(ExchangeKind::COMMAND, frame ? *frame : Bytes{}, reply, status);
}

int CCashRegister::SendEndSequence()
{
    if (!port.IsOpen()) return LINK_PORT_NOT_OPEN;
    // One write behind whatever is queued keeps the three bytes in order, where immediate bytes
    // would be skipped while output is queued. The wait until they have left the line matters:
    // the writer closes the port right after, and closing discards output that has not gone yet.
    static constexpr std::uint8_t kEndSequence[] = {velior::kDC3, velior::kDC3, velior::kDC3};
    const bool sent = port.Line()->WriteAndDrain(kEndSequence, sizeof kEndSequence, velior::kEndSequenceWait);
    // A register that never got them has not seen the end of the write: the writer must know.
    const int result = sent ? LINK_END_SENT : LINK_END_LOST;
    if (observer) {
        const Bytes bytes(std::begin(kEndSequence), std::end(kEndSequence));
        observer->OnExchange({ExchangeKind::END_SEQUENCE, bytes, Bytes{}, 0, result});
    }
    return result;
}

int CCashRegister::Exchanged(ExchangeKind kind, const Bytes& bytes, Bytes& reply, std::uint8_t& status)
{
    int result = LINK_WRITE_FAILED;  // a frame that could not be built: nothing was written
    std::size_t acks = 0;
    if (bytes.empty()) {
        reply.clear();
    } else {
        result = Exchange(bytes, reply, status, acks);
    }
    if (observer) observer->OnExchange({kind, bytes, reply, acks, result});
    return result;
}

const char* LinkResultName(int result)
{
    switch (result) {
        case LINK_PORT_NOT_OPEN:
            return "LINK_PORT_NOT_OPEN";
        case LINK_END_SENT:
            return "LINK_END_SENT";
        case LINK_NAK:
            return "LINK_NAK";
        case LINK_EMPTY_READ:
            return "LINK_EMPTY_READ";
        case LINK_REPLY:
            return "LINK_REPLY";
        case LINK_TIMEOUT:
            return "LINK_TIMEOUT";
        case LINK_WRITE_FAILED:
            return "LINK_WRITE_FAILED";
        case LINK_WRITE_TIMEOUT:
            return "LINK_WRITE_TIMEOUT";
        case LINK_END_LOST:
            return "LINK_END_LOST";
    }
    return "LINK_UNKNOWN";
}

Bytes BuildCommandFrame(const std::string& text)
{
    Bytes frame;
    frame.reserve(text.size() + velior::kFrameOverhead);
    frame.push_back(velior::kLF);
    frame.insert(frame.end(), text.begin(), text.end());
    frame.insert(frame.end(), {velior::kCR, 0, 0});  // check slots zero while computing
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    ComputeCheckBytes(frame.data(), frame.size(), high, low);
    frame[frame.size() - 2] = high;
    frame[frame.size() - 1] = low;
    return frame;
}

bool IsAnswer(const Bytes& reply)
{
    constexpr std::size_t kShortestAnswer = 5;
    return reply.size() >= kShortestAnswer;
}

Bytes BuildWakeUp(velior::EcrNumber ecr)
{
    return {velior::kDC1, velior::kDC1, static_cast<std::uint8_t>(ecr.First()), static_cast<std::uint8_t>(ecr.Second())};
}
