/*
 * Checks ComputeCheckBytes on frames with known results, on an empty buffer and on randomly
 * changed frames. Each frame is built with its two check slots at zero and then run through the
 * function. Writing the result into those slots and running it again must give zero twice, which
 * ties the order of the two bytes to the frame's layout.
 */
#include "link/check_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> FrameWithZeroSlots(const std::string& text)
{
    // The four extra bytes are LF, CR and two slots: "abc" makes seven bytes, with CR at index 4
    // and the slots at 5 and 6.
    std::vector<std::uint8_t> frame(text.size() + 4, 0x00);
    frame.front() = 0x0A;
    std::copy(text.begin(), text.end(), frame.begin() + 1);
    frame[text.size() + 1] = 0x0D;
    return frame;
}

std::pair<std::uint8_t, std::uint8_t> Check(const std::vector<std::uint8_t>& buffer)
{
    // Preset to a value no known case expects, so outputs left unwritten show up.
    std::uint8_t high = 0xAA, low = 0xAA;
    ComputeCheckBytes(buffer.data(), buffer.size(), high, low);
    return {high, low};
}

TEST(CheckBytes, KnownFramesAndZeroOverCompleteFrame)
{
    struct Case {
        std::string text;
        std::uint8_t high, low;
    };
    for (const Case& c : {Case{"abc", 0x3C, 0xDE}, Case{"a", 0x41, 0xF6}, Case{"", 0x80, 0x09}}) {
        SCOPED_TRACE(c.text);
        auto frame = FrameWithZeroSlots(c.text);
        auto [high, low] = Check(frame);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
        frame[frame.size() - 2] = high;
        frame[frame.size() - 1] = low;
        EXPECT_EQ(Check(frame), std::make_pair(std::uint8_t{0}, std::uint8_t{0}));
    }
    EXPECT_EQ(Check({}), std::make_pair(std::uint8_t{0}, std::uint8_t{0}));
}

// A CRC with a generator of degree 16 catches every single-byte change: changing any byte after the
// LF (the zero slots included) changes the check bytes, while the LF itself never counts.
TEST(CheckBytes, EveryByteAfterTheLineFeedCounts)
{
    std::mt19937 random(20261215);
    // The flip starts at 1 because XOR with 0 would leave the byte as it was and the check bytes
    // equal.
    std::uniform_int_distribution<int> length(0, 40), byte(0, 255), flip(1, 255);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) text.push_back(static_cast<char>(byte(random)));
        const auto frame = FrameWithZeroSlots(text);
        const auto original = Check(frame);
        for (std::size_t i = 0; i < frame.size(); ++i) {
            auto changed = frame;
            changed[i] = static_cast<std::uint8_t>(changed[i] ^ flip(random));
            if (i == 0)
                EXPECT_EQ(Check(changed), original);
            else
                EXPECT_NE(Check(changed), original) << "byte " << i << " of round " << round;
        }
    }
}

}  // namespace
