// The wire time both serial lines keep, on the virtual clock: batches queue behind each other from
// their hand-over, an answer from the far end clears all but one byte, and no speed means no time.

#include "platform/wire_time.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/virtual_clock.h"

namespace velior {
namespace {

using namespace std::chrono_literals;

// One step on the line: time passes, then bytes are handed over or an answer comes.
struct Step {
    Clock::Duration after{};
    std::size_t sent = 0;
    bool answered = false;
};

struct Case {
    const char* name;
    std::uint32_t baudRate;
    std::vector<Step> steps;
    Clock::Duration left;  // what is left at the end
};

TEST(WireTime, CountsEachBytesTimeFromItsHandOver)
{
    // At 10000 bit/s a byte takes 1 ms.
    const std::vector<Case> cases{
        {"a batch takes its bytes' time", 10000, {{.sent = 20}}, 20ms},
        {"time passing wears it down", 10000, {{.sent = 20}, {.after = 15ms}}, 5ms},
        {"the wire is free once the time has passed", 10000, {{.sent = 20}, {.after = 25ms}}, 0ms},
        {"batches handed over back to back queue behind each other", 10000,
         {{.sent = 20}, {.after = 5ms, .sent = 10}}, 25ms},
        {"an idle wire lends no time to the next batch", 10000, {{.sent = 5}, {.after = 30ms, .sent = 10}}, 10ms},
        {"an answer leaves one byte on the way", 10000, {{.sent = 50}, {.after = 10ms, .answered = true}}, 1ms},
        {"an answer never lengthens what is left", 10000, {{.sent = 20}, {.after = 19500us, .answered = true}},
         500us},
        {"a byte after an answer queues behind the one left", 10000,
         {{.sent = 50}, {.after = 10ms, .answered = true}, {.sent = 1}}, 2ms},
        {"4800 bit/s: 60 bytes in 125 ms", 4800, {{.sent = 60}}, 125ms},
        {"no speed set: bytes take no time", 0, {{.sent = 100}}, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::VirtualClock clock;
        WireTime wire(clock);
        wire.SetSpeed(c.baudRate);
        for (const Step& step : c.steps) {
            clock.Advance(step.after);
            if (step.sent > 0) wire.Sent(step.sent);
            if (step.answered) wire.Answered();
        }
        EXPECT_EQ(wire.Left(), c.left);
        EXPECT_EQ(wire.Free(), c.left == 0ms);
    }
}

}  // namespace
}  // namespace velior
