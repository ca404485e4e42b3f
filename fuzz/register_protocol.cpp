// The simulated register's frame reader on any bytes from the host. The bytes are fed at once and
// one by one: the answers and the counts must not depend on how the line split them. When the
// first byte is odd, the check bytes after each CR are set right for the text since the LF
// before, so that frames get through to the logo commands.

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "link/cash_register.h"
#include "sim/register_protocol.h"

namespace velior {
namespace {

Bytes WithSoundCheckBytes(const Bytes& bytes)
{
    Bytes out = bytes;
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == kLF) {
            text.clear();
        } else if (out[i] == kCR && i + 2 < out.size()) {
            const Bytes frame = BuildCommandFrame(text);
            out[i + 1] = frame[frame.size() - 2];
            out[i + 2] = frame[frame.size() - 1];
            i += 2;
            text.clear();
        } else {
            text += static_cast<char>(out[i]);
        }
    }
    return out;
}

std::vector<Bytes> Writes(const std::vector<sim::ProtocolEvent>& events)
{
    std::vector<Bytes> writes;
    for (const auto& event : events) {
        writes.push_back({static_cast<std::uint8_t>(event.kind)});
        writes.insert(writes.end(), event.writes.begin(), event.writes.end());
    }
    return writes;
}

}  // namespace
}  // namespace velior

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velior;
    if (size == 0) return 0;
    const Bytes input = data[0] % 2 == 1 ? WithSoundCheckBytes({data + 1, data + size}) : Bytes(data + 1, data + size);

    sim::RegisterProtocol atOnce(*ParseEcrNumbers("01,03"), {});
    const std::vector<Bytes> whole = Writes(atOnce.Feed(input.data(), input.size()));
    sim::RegisterProtocol byteByByte(*ParseEcrNumbers("01,03"), {});
    std::vector<Bytes> split;
    for (std::uint8_t byte : input) {
        const std::vector<Bytes> writes = Writes(byteByByte.Feed(&byte, 1));
        split.insert(split.end(), writes.begin(), writes.end());
    }
    fuzz::Require(whole == split);
    const sim::RegisterState& a = atOnce.State();
    const sim::RegisterState& b = byteByByte.State();
    fuzz::Require(a.frames == b.frames && a.commandsAnswered == b.commandsAnswered &&
                  a.commandsRefused == b.commandsRefused && a.hostAcks == b.hostAcks &&
                  a.discardedBytes == b.discardedBytes && a.writesEnded == b.writesEnded &&
                  a.current.commands == b.current.commands);
    return 0;
}
