/*
 * Follows a JPEG's structure as a state machine whose whole position is kept in state, remaining
 * and segmentStartsScan, so a chunk may end anywhere, even between 0xFF and its code. Feed
 * consumes the bytes and passes marker codes to OnMarker, which picks the next state; Result turns
 * the state reached into a verdict. COMPLETE and UNFOLLOWED are final: later bytes change nothing.
 */
#include "picture/jpeg_end.h"

#include <algorithm>
#include <cstring>

#include "picture/jpeg_markers.h"

namespace velior {

using namespace jpeg;

// 0xFF 0x00 gets here only from MARKER_CODE, since ENTROPY_FF keeps it as data; between segments
// it breaks the structure.
void JpegEndScanner::OnMarker(std::uint8_t code)
{
    if (code == kEndOfImage)
        state = State::COMPLETE;
    else if (IsStandalone(code))
        state = State::MARKER_FF;
    else if (code == kStuffedZero)
        state = State::UNFOLLOWED;
    else {
        // Kept until the segment ends, where it decides what follows.
        segmentStartsScan = code == kStartOfScan;
        state = State::LENGTH_HIGH;
    }
}

void JpegEndScanner::Feed(const std::uint8_t* data, std::size_t count)
{
    const std::uint8_t* end = data + count;
    while (data < end) {
        switch (state) {
            case State::SOI_FF:
                state = *data++ == kMarkerPrefix ? State::SOI_CODE : State::UNFOLLOWED;
                break;
            case State::SOI_CODE:
                state = *data++ == kStartOfImage ? State::MARKER_FF : State::UNFOLLOWED;
                break;
            case State::MARKER_FF:
                state = *data++ == kMarkerPrefix ? State::MARKER_CODE : State::UNFOLLOWED;
                break;
            case State::MARKER_CODE: {
                const std::uint8_t code = *data++;
                if (code != kMarkerPrefix) OnMarker(code);  // 0xFF before a code is fill
                break;
            }
            case State::LENGTH_HIGH:
                remaining = static_cast<std::size_t>(*data++) << 8;
                state = State::LENGTH_LOW;
                break;
            case State::LENGTH_LOW:
                remaining |= *data++;
                // A length of 0 or 1 would wrap the unsigned subtraction below; 0x00 0x0C leaves
                // 10 bytes to skip.
                if (remaining < kLengthFieldSize) {
                    state = State::UNFOLLOWED;
                    break;
                }
                remaining -= kLengthFieldSize;
                state = State::SEGMENT;
                break;
            case State::SEGMENT: {
                // A segment may outlast the chunk; what is left in remaining is skipped in the
                // next Feed.
                const std::size_t skip = std::min(remaining, static_cast<std::size_t>(end - data));
                data += skip;
                remaining -= skip;
                break;
            }
            case State::ENTROPY: {
                const void* prefix = std::memchr(data, kMarkerPrefix, static_cast<std::size_t>(end - data));
                if (prefix == nullptr) {
                    data = end;
                    break;
                }
                data = static_cast<const std::uint8_t*>(prefix) + 1;
                state = State::ENTROPY_FF;
                break;
            }
            case State::ENTROPY_FF: {
                const std::uint8_t code = *data++;
                if (code == kStuffedZero || IsRestart(code))
                    state = State::ENTROPY;
                else if (code != kMarkerPrefix)
                    OnMarker(code);
                break;
            }
            case State::COMPLETE:
            case State::UNFOLLOWED:
                return;
        }
        // Tested after every step, so a segment of length 2, with no payload, ends straight after
        // its length bytes.
        if (state == State::SEGMENT && remaining == 0) state = segmentStartsScan ? State::ENTROPY : State::MARKER_FF;
    }
}

JpegEndScanner::Verdict JpegEndScanner::Result() const
{
    if (state == State::COMPLETE) return JPEG_COMPLETE;
    if (state == State::UNFOLLOWED) return JPEG_UNFOLLOWED;
    // Any state under way counts, including the initial one: empty input is truncated.
    return JPEG_TRUNCATED;
}

}  // namespace velior
