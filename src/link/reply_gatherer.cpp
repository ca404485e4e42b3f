/*
 * Appends each read before testing for completeness, so a reply split over several reads is judged
 * as a whole.
 */
#include "link/reply_gatherer.h"

namespace velior {
namespace {
constexpr std::size_t kShortestReply = 4;  // at least one byte, CR and the two check bytes
constexpr std::size_t kCheckBytesAfterCr = 2;
}  // namespace

ReadOutcome TakeRead(Bytes& reply, const std::uint8_t* data, std::size_t count)
{
    if (reply.empty() && count == 1) {
        if (data[0] == kNAK) return ReadOutcome::LoneNak;
        if (data[0] == kACK) return ReadOutcome::LoneAck;
    }
    reply.insert(reply.end(), data, data + count);
    return ReplyComplete(reply) ? ReadOutcome::Complete : ReadOutcome::Incomplete;
}

bool ReplyComplete(const Bytes& reply)
{
    // The size test comes first because the unsigned index would wrap on a shorter reply. With 4
    // bytes, CR must be at index 1.
    return reply.size() >= kShortestReply && reply[reply.size() - 1 - kCheckBytesAfterCr] == kCR;
}

}  // namespace velior
