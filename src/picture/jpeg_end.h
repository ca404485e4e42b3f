#pragma once
// Tells whether a JPEG file reaches its end-of-image marker. A JPEG decoder fills a file cut short
// with grey and reports success, so a truncated photo would pass for a picture; following the
// file's structure (segments with their lengths, entropy-coded data up to the next marker) to the
// end finds the cut. Fed in chunks of any size, with no I/O of its own.

#include <cstddef>
#include <cstdint>

namespace velior {

class JpegEndScanner {
public:
    enum Verdict { JPEG_COMPLETE, JPEG_TRUNCATED, JPEG_UNFOLLOWED };

    void Feed(const std::uint8_t* data, std::size_t count);
    // After the last chunk: complete when the end-of-image marker came, truncated when the data
    // ended before it, unfollowed when the data did not keep to the structure (then the decoder
    // alone judges the file).
    Verdict Result() const;

private:
    enum class State {
        SOI_FF,
        SOI_CODE,
        MARKER_FF,
        MARKER_CODE,
        LENGTH_HIGH,
        LENGTH_LOW,
        SEGMENT,
        ENTROPY,
        ENTROPY_FF,
        COMPLETE,
        UNFOLLOWED
    };
    void OnMarker(std::uint8_t code);

    State state = State::SOI_FF;
    bool segmentStartsScan = false;
    std::size_t remaining = 0;
};

}  // namespace velior
