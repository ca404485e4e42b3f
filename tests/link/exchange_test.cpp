// The exchange over a scripted line in virtual time: results, replies, status byte, the ACK bytes
// sent while waiting, and what each ending leaves in the caller's reply.

#include <gtest/gtest.h>

#include <set>

#include "link/cash_register.h"
#include "link/exchange_observer.h"
#include "link/reply_gatherer.h"
#include "support/fake_line.h"
#include "support/virtual_clock.h"

namespace {

using namespace std::chrono_literals;
using velior::kACK;
using velior::kCR;
using velior::kLF;
using velior::kNAK;
using velior::test::Arrival;
using velior::test::FakeDevice;
using velior::test::Sent;
using velior::test::VirtualClock;

constexpr std::uint8_t kUnset = 0x55;  // the caller's status byte before the call
const std::string kCommand = "W5;1;1;200;;;;;;;";
const Bytes kAnswer = BuildCommandFrame("0");  // LF "0" CR and check bytes, as the register answers

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A link opened on a fresh scripted device, with its deadline on a virtual clock.
struct Rig {
    Rig()
    {
        link.timer = std::make_unique<velior::Deadline>(clock);
        EXPECT_EQ(link.port.Open(device.Connect(), "COM1", 4800), PORT_OPENED);
        purgesBefore = device.Purges();
        start = clock.Now();
    }

    // Answers every write with these arrivals, timed from the moment it went out.
    void Answer(std::vector<Arrival> arrivals)
    {
        device.SetResponder([arrivals](const Bytes&) { return arrivals; });
    }

    int Send()
    {
        reply = {0xEE, 0xEE};  // stale content the exchange must not keep
        status = kUnset;
        return link.SendCommand(kCommand, reply, status);
    }

    velior::Clock::Duration Elapsed() const { return clock.Now() - start; }
    bool Purged() const { return device.Purges() > purgesBefore; }

    VirtualClock clock;
    FakeDevice device{clock};
    CCashRegister link;
    std::size_t purgesBefore = 0;
    velior::Clock::TimePoint start;
    Bytes reply;
    std::uint8_t status = kUnset;
};

class ExchangeTest : public ::testing::Test, protected Rig {};

TEST(Exchange, OutcomesOfTheRegistersReplies)
{
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        int result;
        Bytes reply;
        std::uint8_t status;
        velior::Clock::Duration elapsed;  // when the exchange returns
    };
    const Bytes dribbled[] = {{kAnswer[0]}, {kAnswer[1]}, {kAnswer[2]}, {kAnswer[3]}, {kAnswer[4]}};
    // clang-format off
    const std::vector<Case> cases = {
        {"reply in one read", {{5ms, kAnswer}}, LINK_REPLY, kAnswer, kUnset, 5ms},
        {"lone ACK, then the reply", {{2ms, {kACK}}, {9ms, kAnswer}}, LINK_REPLY, kAnswer, kACK, 9ms},
        {"ACK joined to the reply", {{5ms, Join({kACK}, kAnswer)}}, LINK_REPLY, Join({kACK}, kAnswer), kACK, 5ms},
        {"lone NAK ends at once", {{3ms, {kNAK}}, {9ms, kAnswer}}, LINK_NAK, {}, kNAK, 3ms},
        {"NAK among other bytes is data", {{5ms, Join({kNAK}, kAnswer)}}, LINK_REPLY, Join({kNAK}, kAnswer), kUnset, 5ms},
        {"NAK after the reply began is data",
         {{5ms, {kLF}}, {8ms, {kNAK}}, {12ms, {'0', kCR, 1, 2}}},
         LINK_REPLY, {kLF, kNAK, '0', kCR, 1, 2}, kUnset, 12ms},
        {"another lone byte begins the reply", {{5ms, {'X'}}, {9ms, {kCR, 1, 2}}}, LINK_REPLY, {'X', kCR, 1, 2}, kUnset, 9ms},
        {"four bytes with CR second are complete", {{5ms, {'X', kCR, 1, 2}}}, LINK_REPLY, {'X', kCR, 1, 2}, kUnset, 5ms},
        {"wrong check bytes still complete", {{5ms, {kLF, '0', kCR, 0, 0}}}, LINK_REPLY, {kLF, '0', kCR, 0, 0}, kUnset, 5ms},
        {"reply dribbled over many passes",
         {{20ms, dribbled[0]}, {40ms, dribbled[1]}, {60ms, dribbled[2]}, {80ms, dribbled[3]}, {100ms, dribbled[4]}},
         LINK_REPLY, kAnswer, kUnset, 100ms},
        {"silence", {}, LINK_TIMEOUT, {}, kUnset, 500ms},
        {"lone ACK and nothing more", {{5ms, {kACK}}}, LINK_TIMEOUT, {}, kACK, 500ms},
        {"CR first of three is never complete", {{5ms, {kCR, 1, 2}}}, LINK_TIMEOUT, {kCR, 1, 2}, kUnset, 500ms},
        // The deadline noticed while waiting for data keeps the part gathered so far ...
        {"unfinished reply kept at the deadline", {{5ms, {kLF, '0'}}}, LINK_TIMEOUT, {kLF, '0'}, kUnset, 500ms},
        // ... noticed when a read pass begins, it reads what waits once: the rest of the reply
        // completes it, anything less drops it.
        {"rest of the reply waiting at the deadline completes it",
         {{5ms, {kLF, '0'}}, {500ms, {kCR, 1, 2}}},
         LINK_REPLY, {kLF, '0', kCR, 1, 2}, kUnset, 500ms},
        {"bytes at the deadline that leave the reply unfinished drop it",
         {{5ms, {kLF, '0'}}, {500ms, {kCR, 1}}},
         LINK_TIMEOUT, {}, kUnset, 500ms},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Answer(c.arrivals);
        EXPECT_EQ(rig.Send(), c.result);
        EXPECT_EQ(rig.reply, c.reply);
        EXPECT_EQ(rig.status, c.status);
        EXPECT_EQ(rig.Elapsed(), c.elapsed);
        // Every ending but a complete reply discards pending I/O and both queues.
        EXPECT_EQ(rig.Purged(), c.result != LINK_REPLY);
    }
}

// The program may not be scheduled for a while (a loaded machine) and notice the deadline only
// after a reply came in time: what waits then is read once, and a complete reply is the answer.
TEST(Exchange, ReplyReadLateAfterTheHostStalled)
{
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        velior::Clock::Duration stallAt, stallFor;
        int result;
        Bytes reply;
        std::uint8_t status;
        velior::Clock::Duration elapsed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"stalled while waiting, the whole reply waits", {{100ms, kAnswer}}, 50ms, 500ms,
         LINK_REPLY, kAnswer, kUnset, 550ms},
        {"stalled right after the write", {{5ms, kAnswer}}, 0ms, 600ms,
         LINK_REPLY, kAnswer, kUnset, 600ms},
        {"stalled half-way through the reply", {{100ms, {kLF, '0'}}, {200ms, {kCR, 1, 2}}}, 150ms, 400ms,
         LINK_REPLY, {kLF, '0', kCR, 1, 2}, kUnset, 550ms},
        {"ACK joined to a reply read late", {{100ms, Join({kACK}, kAnswer)}}, 50ms, 500ms,
         LINK_REPLY, Join({kACK}, kAnswer), kACK, 550ms},
        {"reply still unfinished after the stall", {{100ms, {kLF, '0'}}, {700ms, {kCR, 1, 2}}}, 50ms, 500ms,
         LINK_TIMEOUT, {}, kUnset, 550ms},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Answer(c.arrivals);
        rig.device.Stall(c.stallAt, c.stallFor);
        EXPECT_EQ(rig.Send(), c.result);
        EXPECT_EQ(rig.reply, c.reply);
        EXPECT_EQ(rig.status, c.status);
        EXPECT_EQ(rig.Elapsed(), c.elapsed);
        EXPECT_EQ(rig.Purged(), c.result != LINK_REPLY);
    }
}

// While it waits the exchange keeps the register acknowledged: an ACK goes out at every step of
// every wait, and none before the request itself.
TEST_F(ExchangeTest, SendsAckOnEveryPassOfTheWait)
{
    ASSERT_EQ(Send(), LINK_TIMEOUT);
    const auto sent = device.SentBlocks();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().how, Sent::Write);
    EXPECT_EQ(sent.front().bytes, BuildCommandFrame(kCommand));
    std::set<velior::Clock::Duration> ackTimes;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].how, Sent::Immediate);
        EXPECT_EQ(sent[i].bytes, Bytes{kACK});
        ackTimes.insert(sent[i].at - start);
    }
    for (auto t = 0ms; t <= 500ms; t += 1ms) EXPECT_EQ(ackTimes.count(t), 1u) << "no ACK at " << t.count() << " ms";
    EXPECT_GE(device.ImmediateCount(), device.InputWaits());
}

TEST_F(ExchangeTest, VanishedDeviceEndsAtOnceAndDropsTheReply)
{
    Answer({{5ms, {kLF, '0'}}});
    device.Vanish(20ms);
    EXPECT_EQ(Send(), LINK_EMPTY_READ);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(Elapsed(), 20ms);
}

TEST_F(ExchangeTest, ReadThatDeliversNothingDropsTheReply)
{
    Answer({{5ms, kAnswer}});
    device.DeliverNothing();
    EXPECT_EQ(Send(), LINK_EMPTY_READ);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(Elapsed(), 5ms);
    EXPECT_TRUE(Purged());
}

TEST_F(ExchangeTest, FailedWriteEndsWithoutAck)
{
    Answer({{5ms, kAnswer}});
    device.FailWrites(std::errc::io_error);
    EXPECT_EQ(Send(), LINK_WRITE_FAILED);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(device.ImmediateCount(), 0u);
    EXPECT_EQ(Elapsed(), 0ms);
}

TEST_F(ExchangeTest, PendingWriteWithinTheDeadlineThenTheReply)
{
    device.HoldWrites(50ms);
    Answer({{5ms, kAnswer}});  // timed from when the write went out
    EXPECT_EQ(Send(), LINK_REPLY);
    EXPECT_EQ(reply, kAnswer);
    EXPECT_EQ(Elapsed(), 55ms);
    // No ACK went out while the write was pending.
    for (const auto& block : device.SentBlocks()) {
        if (block.how == Sent::Immediate) {
            EXPECT_GE(block.at - start, 50ms);
        }
    }
}

TEST_F(ExchangeTest, WriteStillPendingAtTheDeadline)
{
    device.HoldWrites(600ms);
    EXPECT_EQ(Send(), LINK_WRITE_TIMEOUT);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(Elapsed(), 500ms);
    EXPECT_EQ(device.ImmediateCount(), 0u);
    EXPECT_TRUE(Purged());
}

// Each exchange has its own 500 ms, counted from its start.
TEST_F(ExchangeTest, DeadlineIsReArmedForEachExchange)
{
    Answer({});
    ASSERT_EQ(Send(), LINK_TIMEOUT);
    Answer({{450ms, kAnswer}});
    start = clock.Now();
    EXPECT_EQ(Send(), LINK_REPLY);
    EXPECT_EQ(Elapsed(), 450ms);
}

// The count of ACK bytes the exchange reports is of the bytes that went out: a line with its wire
// busy skips one, and a skipped byte is no ACK the register saw.
TEST_F(ExchangeTest, CountsOnlyTheAckBytesThatWentOut)
{
    struct Counter : ExchangeObserver {
        void OnExchange(const ExchangeRecord& record) override { acks = record.acks; }
        std::size_t acks = 0;
    } counter;
    link.observer = &counter;
    constexpr auto kByteAt4800 = std::chrono::microseconds(2083);
    device.PaceImmediates(kByteAt4800);
    Answer({{100ms, kAnswer}});
    ASSERT_EQ(Send(), LINK_REPLY);
    EXPECT_EQ(counter.acks, device.ImmediateCount());
    EXPECT_GT(counter.acks, 0u);
    EXPECT_LE(counter.acks, static_cast<std::size_t>(Elapsed() / kByteAt4800) + 1);
}

// A reply that came after its request's deadline waits in the input queue; it is no answer to the
// next request, which must wait for its own.
TEST_F(ExchangeTest, LateReplyIsNotTakenAsTheNextRequestsAnswer)
{
    Answer({{520ms, kAnswer}});
    ASSERT_EQ(Send(), LINK_TIMEOUT);
    clock.Advance(100ms);  // the writer's pause before the next request: the late reply has come
    Answer({});
    start = clock.Now();
    EXPECT_EQ(Send(), LINK_TIMEOUT);
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(Elapsed(), 500ms);
}

TEST(ReplyRules, CompleteWhenCrStandsThirdFromTheEnd)
{
    struct Case {
        Bytes reply;
        bool complete;
    };
    for (const Case& c : std::vector<Case>{{{}, false},
                                           {{kCR, 1, 2}, false},
                                           {{'X', kCR, 1, 2}, true},
                                           {{'X', 1, kCR, 2}, false},
                                           {{'X', 1, 2, kCR}, false},
                                           {{kLF, 'A', 'B', kCR, kCR, kCR}, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.reply));
        EXPECT_EQ(velior::ReplyComplete(c.reply), c.complete);
    }
}

}  // namespace
