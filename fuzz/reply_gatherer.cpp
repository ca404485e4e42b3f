// The reply rules on any sequence of reads. The input is a list of reads, each a length byte
// (1 to 16) and then its bytes. Every read is taken as the exchange takes it, up to a complete
// reply or a lone ACK or NAK; the outcome must agree with the bytes.

#include "fuzz_input.h"
#include "link/reply_gatherer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    Bytes reply;
    for (std::size_t at = 0; at < size;) {
        const std::size_t count = std::min<std::size_t>(1 + data[at] % 16, size - at - 1);
        ++at;
        if (count == 0) break;
        const std::size_t before = reply.size();
        const ReadOutcome outcome = TakeRead(reply, data + at, count);
        at += count;
        const bool lone = before == 0 && count == 1 && (data[at - 1] == kACK || data[at - 1] == kNAK);
        fuzz::Require(lone == (outcome == ReadOutcome::LoneAck || outcome == ReadOutcome::LoneNak));
        fuzz::Require(reply.size() == (lone ? before : before + count));
        fuzz::Require((outcome == ReadOutcome::Complete) == (!lone && ReplyComplete(reply)));
        if (outcome == ReadOutcome::Complete || lone) reply.clear();  // the next request's reply starts empty
    }
    return 0;
}
