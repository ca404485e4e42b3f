#include "link/cash_register.h"

#include <new>
#include <optional>

#include "link/check_bytes.h"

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

int CCashRegister::WakeUp(char first, char second, Bytes& reply)
{
    if (!port.IsOpen()) return LINK_PORT_NOT_OPEN;
    std::optional<Bytes> frame = TryBuild([&] { return BuildWakeUp(first, second); });
    if (!frame) {
        reply.clear();
        return LINK_WRITE_FAILED;
    }
    std::uint8_t status = 0;  // what the register says to a wake-up beyond its reply is not passed on
    return Exchange(*frame, reply, status);
}

int CCashRegister::SendCommand(const std::string& text, Bytes& reply, std::uint8_t& status)
{
    if (!port.IsOpen()) return LINK_PORT_NOT_OPEN;
    std::optional<Bytes> frame = TryBuild([&] { return BuildCommandFrame(text); });
    if (!frame) {
        reply.clear();
        return LINK_WRITE_FAILED;  // nothing could be written
    }
    return Exchange(*frame, reply, status);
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
    return sent ? LINK_END_SENT : LINK_END_LOST;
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

Bytes BuildWakeUp(char first, char second)
{
    return {velior::kDC1, velior::kDC1, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}
