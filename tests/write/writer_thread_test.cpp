/*
 * Runs the writer thread against a fake line in virtual time and checks the blocks it puts on the
 * line, the steps and completion it reports, and the state it leaves the link in. A test sets the
 * responder, opens the link, runs the writer until it is joined and only then reads the results.
 * The simulated register's protocol produces the answers, and faults are added by its options, by
 * hiding a block from it or by making the device fail. Link, recorder and once-per-run flag belong
 * to the fixture and carry over between writes in one test, so the link has to be opened again
 * before each write.
 */
#include "write/writer_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "sim/register_protocol.h"
#include "support/fake_line.h"
#include "support/virtual_clock.h"
#include "support/ecr_numbers.h"

namespace velior {

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of WriteResult
// and outside the unnamed one. {1, 4, false, 0, true} prints as "1 of 4, end lost, 0 refused, line
// lost".
void PrintTo(const WriteResult& result, std::ostream* out)
{
    *out << result.answered << " of " << result.total << (result.endSequenceSent ? ", end sent" : ", end lost")
         << ", " << result.refused << " refused" << (result.lineLost ? ", line lost" : "");
}

namespace {

using test::Arrival;
using test::FakeDevice;
using test::Sent;
using test::VirtualClock;
using namespace std::chrono_literals;

// The writers here get a default EcrNumber and are expected to send these bytes, so the tests rely
// on the default being number 01.
const Bytes kWakeUp01 = BuildWakeUp(Ecr("01"));
const Bytes kEndSequence{kDC3, kDC3, kDC3};

// Records the writer's reports; OnStep can run an action, as a window reacting to a step would.
class Recorder final : public WriterProgress {
public:
    // The step is counted before the action runs, so an action that reads steps sees the current
    // step included.
    void OnStep() override
    {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex);
            ++steps;
            action = onStep;
        }
        // Run after the lock is released: an action that took the mutex would otherwise deadlock,
        // as std::mutex is not recursive.
        if (action) action();
    }
    void OnCompleted(const WriteResult& result) override
    {
        std::lock_guard lock(mutex);
        // Kept as a list, so that a second completion shows up as well as a missing one.
        completions.push_back(result);
    }

    // Guards the fields below while the writer runs. The tests read them without it once Join has
    // returned.
    std::mutex mutex;
    int steps = 0;
    std::vector<WriteResult> completions;
    // Set it before the writer starts. Left empty, a step is only counted.
    std::function<void()> onStep;
};

// A fake line onto which the register's own protocol answers, as the simulated register does.
class WriterTest : public ::testing::Test {
protected:
    WriterTest() : device(clock) {}

    // The responder shares ownership of the protocol, so the register's state outlives this call
    // and carries on through later writes on the same device. A block for which ignore returns
    // true is never fed to the protocol: it gets no answer and leaves the register's state as it
    // was.
    void AnswerAsRegister(sim::FaultOptions faults = {}, std::function<bool(const Bytes&)> ignore = {})
    {
        auto protocol = std::make_shared<sim::RegisterProtocol>(Ecrs("01"), faults);
        device.SetResponder([protocol, ignore](const Bytes& written) {
            std::vector<Arrival> arrivals;
            if (ignore && ignore(written)) return arrivals;
            // One block can yield several events, each with several writes. Each write becomes an
            // arrival of its own with a 2 ms delay.
            for (const sim::ProtocolEvent& event : protocol->Feed(written.data(), written.size()))
                for (const Bytes& bytes : event.writes) arrivals.push_back({2ms, bytes});
            return arrivals;
        });
    }

    // A finished writer leaves the port closed and the timer null, so both are set up anew here,
    // and every write needs its own call.
    void OpenLink()
    {
        link.timer = std::make_unique<Deadline>(clock);
        ASSERT_EQ(link.port.Open(device.Connect(), "COM1", 4800), PORT_OPENED);
    }

    // Returns after the writer's thread has been joined, so the recorder, the link and the sent
    // blocks can be read without locking.
    void RunToEnd(std::vector<std::string> commands, WakeUp wakeUp)
    {
        CWriterThread writer({std::move(commands), EcrNumber(), wakeUp}, link, recorder, clock, flag);
        writer.Start();
        writer.Join();
    }

    // The blocks the host wrote, ACK bytes left out: wake-ups, frames and the end sequence.
    std::vector<Bytes> Blocks() const
    {
        // The device keeps the blocks of every write since the test began, so a test with two
        // writes has to skip those of the first.
        std::vector<Bytes> blocks;
        for (const auto& block : device.SentBlocks())
            if (block.how != Sent::Immediate) blocks.push_back(block.bytes);
        return blocks;
    }

    // Declared first because the device is constructed with it. Members are destroyed in reverse,
    // so the link and its timer go before the device and the clock.
    VirtualClock clock;
    FakeDevice device;
    CCashRegister link;
    Recorder recorder;
    WakeUpFlag flag;
};

TEST_F(WriterTest, EveryCommandWakeUpWakesBeforeEveryCommandAndPacesThreeHundredMilliseconds)
{
    AnswerAsRegister();
    OpenLink();
    RunToEnd({"W5;1;1;2;;;;;;;", "W136;1;255;", "W136;2;170;"}, WakeUp::EVERY_COMMAND);

    EXPECT_THAT(Blocks(), ::testing::ElementsAre(kWakeUp01, BuildCommandFrame("W5;1;1;2;;;;;;;"), kWakeUp01,
                                                 BuildCommandFrame("W136;1;255;"), kWakeUp01,
                                                 BuildCommandFrame("W136;2;170;"), kEndSequence));
    // 200 ms after each wake-up and 100 ms before each command.
    std::vector<Clock::TimePoint> wakeUps, frames;
    for (const auto& block : device.SentBlocks()) {
        // Without the end sequence only wake-ups and frames remain, so entry i of both lists
        // belongs to the same command.
        if (block.how == Sent::Immediate || block.bytes == kEndSequence) continue;
        (block.bytes == kWakeUp01 ? wakeUps : frames).push_back(block.at);
    }
    ASSERT_EQ(wakeUps.size(), 3u);
    // At least 200 + 100 = 300 ms. The bound is a lower one because the wake-up's answer takes
    // time of its own.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(frames[i] - wakeUps[i], kWakeUpPause + kCommandPause);

    EXPECT_EQ(recorder.steps, 3);
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{3, 3, true}));
    // At the end the writer itself closes the port, lets the device go and drops the timer.
    EXPECT_FALSE(link.port.IsOpen());
    EXPECT_FALSE(device.Connected());
    EXPECT_EQ(link.timer, nullptr);
}

TEST_F(WriterTest, OncePerRunWakeUpWakesOnceEvenAcrossWrites)
{
    AnswerAsRegister();
    OpenLink();
    RunToEnd({"A;", "B;"}, WakeUp::ONCE_PER_RUN);
    EXPECT_THAT(Blocks(), ::testing::ElementsAre(kWakeUp01, BuildCommandFrame("A;"), BuildCommandFrame("B;"),
                                                 kEndSequence));
    EXPECT_TRUE(flag.IsSet());

    // The second write of the same run sends no wake-up at all.
    const std::size_t before = Blocks().size();
    OpenLink();
    RunToEnd({"C;"}, WakeUp::ONCE_PER_RUN);
    const auto blocks = Blocks();
    EXPECT_THAT(std::vector<Bytes>(blocks.begin() + static_cast<long>(before), blocks.end()),
                ::testing::ElementsAre(BuildCommandFrame("C;"), kEndSequence));
    // Two steps from the first write and one from the second, as both report to the same recorder.
    EXPECT_EQ(recorder.steps, 3);
}

// Sending the wake-up sets the flag, whether or not an answer comes. If only an answer set it, a
// second wake-up would stand before B; in the blocks.
TEST_F(WriterTest, UnansweredFirstWakeUpStillSetsTheOncePerRunFlag)
{
    AnswerAsRegister({}, [](const Bytes& written) { return written == kWakeUp01; });
    OpenLink();
    RunToEnd({"A;", "B;"}, WakeUp::ONCE_PER_RUN);
    // The first command is dropped with its wake-up; the second goes without one.
    EXPECT_THAT(Blocks(), ::testing::ElementsAre(kWakeUp01, BuildCommandFrame("B;"), kEndSequence));
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{1, 2, true}));
}

TEST_F(WriterTest, UnansweredWakeUpDropsOnlyItsCommand)
{
    int wakeUps = 0;
    // The counter moves only on wake-ups, because && skips it for other blocks, so just the second
    // one, for B;, goes unanswered.
    AnswerAsRegister({}, [&wakeUps](const Bytes& written) { return written == kWakeUp01 && ++wakeUps == 2; });
    OpenLink();
    RunToEnd({"A;", "B;", "C;"}, WakeUp::EVERY_COMMAND);
    EXPECT_THAT(Blocks(), ::testing::ElementsAre(kWakeUp01, BuildCommandFrame("A;"), kWakeUp01, kWakeUp01,
                                                 BuildCommandFrame("C;"), kEndSequence));
    EXPECT_EQ(recorder.steps, 2);
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{2, 3, true}));
}

TEST_F(WriterTest, UnansweredOrRefusedCommandIsDroppedAndTheRestStillGo)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        WriteResult completed;
    };
    // The completions differ only in the refused count: both have 2 of 3 answered, and a NAK adds
    // 1 refused.
    for (const Case& c : {Case{"no answer", {.noAnswer = 2}, {2, 3, true}}, Case{"NAK", {.nakOn = 2}, {2, 3, true, 1}}}) {
        SCOPED_TRACE(c.name);
        // Each case has its own clock, device, link and flag. With a shared flag the second case
        // would start with the wake-up already spent.
        VirtualClock caseClock;
        FakeDevice caseDevice(caseClock);
        // Built here and not through AnswerAsRegister, because the checks below read the
        // protocol's state.
        auto protocol = std::make_shared<sim::RegisterProtocol>(Ecrs("01"), c.faults);
        caseDevice.SetResponder([protocol](const Bytes& written) {
            std::vector<Arrival> arrivals;
            for (const auto& event : protocol->Feed(written.data(), written.size()))
                for (const Bytes& bytes : event.writes) arrivals.push_back({1ms, bytes});
            return arrivals;
        });
        CCashRegister caseLink;
        caseLink.timer = std::make_unique<Deadline>(caseClock);
        ASSERT_EQ(caseLink.port.Open(caseDevice.Connect(), "COM1", 9600), PORT_OPENED);
        Recorder caseRecorder;
        WakeUpFlag caseFlag;
        CWriterThread writer({{"A;", "B;", "C;"}, EcrNumber(), WakeUp::ONCE_PER_RUN}, caseLink, caseRecorder, caseClock, caseFlag);
        writer.Start();
        writer.Join();

        EXPECT_EQ(protocol->State().frames, 3);  // no retry of the second command
        // Steps count answered commands only, so the dropped one gives none.
        EXPECT_EQ(caseRecorder.steps, 2);
        EXPECT_THAT(caseRecorder.completions, ::testing::ElementsAre(c.completed));
        EXPECT_EQ(protocol->State().writesEnded, 1);
    }
}

// Every command answered, then the line fails before the end sequence can go, as when the register
// hangs up: the register has not seen the end of the write, and the completion says so.
TEST_F(WriterTest, EndSequenceThatCannotGoOutIsReportedLost)
{
    const Bytes lastCommand = BuildCommandFrame("B;");
    // The ignore hook serves here to act on a block: returning false leaves the register to answer
    // as usual. B; has already been written when the failure is set, so it still counts as
    // answered and only later writes fail.
    AnswerAsRegister({}, [&](const Bytes& written) {
        if (written == lastCommand) device.FailWrites(std::errc::io_error);  // once its answer is on its way
        return false;
    });
    OpenLink();
    RunToEnd({"A;", "B;"}, WakeUp::ONCE_PER_RUN);
    EXPECT_EQ(recorder.steps, 2);
    // lineLost stays false because every command was answered. The missing end sequence is the
    // only sign that the line failed.
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{2, 2, false}));
    EXPECT_FALSE(link.port.IsOpen());
}

// The line fails part of the way (the adapter pulled): the write ends at the first request that
// cannot be written, without the rest of the list or the end sequence, and says the line was lost.
TEST_F(WriterTest, RequestThatCannotBeWrittenEndsTheWriteAsALostLine)
{
    struct Case {
        const char* name;
        WakeUp wakeUp;  // the request after the first command: its wake-up, or the second command
    };
    // With ONCE_PER_RUN the next request after A; is the frame of B;, while with EVERY_COMMAND it
    // is the wake-up for B;. Both must end the write in the same way.
    const std::vector<Case> cases = {
        {"the command fails", WakeUp::ONCE_PER_RUN},
        {"the wake-up fails", WakeUp::EVERY_COMMAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock caseClock;
        FakeDevice caseDevice(caseClock);
        auto protocol = std::make_shared<sim::RegisterProtocol>(Ecrs("01"), sim::FaultOptions{});
        caseDevice.SetResponder([&, protocol](const Bytes& written) {
            std::vector<Arrival> arrivals;
            for (const auto& event : protocol->Feed(written.data(), written.size()))
                for (const Bytes& bytes : event.writes) arrivals.push_back({1ms, bytes});
            // Once the first command has its answer, the device goes.
            if (written == BuildCommandFrame("A;")) caseDevice.FailWrites(std::errc::io_error);
            return arrivals;
        });
        CCashRegister caseLink;
        caseLink.timer = std::make_unique<Deadline>(caseClock);
        ASSERT_EQ(caseLink.port.Open(caseDevice.Connect(), "COM1", 4800), PORT_OPENED);
        Recorder caseRecorder;
        WakeUpFlag caseFlag;
        CWriterThread writer({{"A;", "B;", "C;", "D;"}, EcrNumber(), c.wakeUp}, caseLink, caseRecorder, caseClock,
                             caseFlag);
        writer.Start();
        writer.Join();

        std::vector<Bytes> blocks;
        for (const auto& block : caseDevice.SentBlocks())
            if (block.how != Sent::Immediate) blocks.push_back(block.bytes);
        EXPECT_THAT(blocks, ::testing::ElementsAre(kWakeUp01, BuildCommandFrame("A;")));
        EXPECT_EQ(caseRecorder.steps, 1);
        // A lost line is still reported as a completion, with the full total of 4, whereas a
        // requested stop reports none.
        EXPECT_THAT(caseRecorder.completions, ::testing::ElementsAre(WriteResult{1, 4, false, 0, true}));
        EXPECT_FALSE(caseLink.port.IsOpen());
        EXPECT_EQ(caseLink.timer, nullptr);
    }
}

TEST_F(WriterTest, EmptyListSendsOnlyTheEndSequence)
{
    AnswerAsRegister();
    OpenLink();
    // Wake-ups belong to commands, so even EVERY_COMMAND sends none for an empty list.
    RunToEnd({}, WakeUp::EVERY_COMMAND);
    EXPECT_THAT(Blocks(), ::testing::ElementsAre(kEndSequence));
    EXPECT_EQ(recorder.steps, 0);
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{0, 0, true}));
}

TEST_F(WriterTest, ClosedPortSendsNothingAndStillCompletesAfterThePacing)
{
    AnswerAsRegister();
    RunToEnd({"A;", "B;"}, WakeUp::EVERY_COMMAND);
    EXPECT_TRUE(device.SentBlocks().empty());
    EXPECT_EQ(recorder.steps, 0);
    // Nothing could be sent, yet lineLost stays false: a port that was closed from the start is
    // not reported as a lost line.
    EXPECT_THAT(recorder.completions, ::testing::ElementsAre(WriteResult{0, 2, false}));
    // Exactly 2 × 300 ms of virtual time. Both commands keep their pauses, and no wait for an
    // answer is added, since no request went out.
    EXPECT_EQ(clock.Elapsed(), 2 * (kWakeUpPause + kCommandPause));
}

TEST_F(WriterTest, StopEndsAfterThePassUnderWayWithoutEndSequenceAndReleasesThePort)
{
    AnswerAsRegister();
    OpenLink();
    std::vector<std::string> commands(10, "W136;1;0;");
    // The writer is built here and not by RunToEnd because the action below has to call
    // RequestStop on it.
    CWriterThread writer({commands, EcrNumber(), WakeUp::EVERY_COMMAND}, link, recorder, clock, flag);
    // The stop comes while the second pass is under way, as a user's click would.
    recorder.onStep = [&] {
        // Called from within the second step, so the stop is already requested when the writer
        // would begin its third pass.
        if (recorder.steps == 2) writer.RequestStop();
    };
    writer.Start();
    writer.Join();

    EXPECT_EQ(recorder.steps, 2);
    // A stopped write gives no completion, so whoever stops it must not wait for OnCompleted.
    EXPECT_TRUE(recorder.completions.empty());
    const auto blocks = Blocks();
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), kEndSequence), 0);
    // Two wake-ups for two passes show that the third of the ten commands was never begun.
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), kWakeUp01), 2);
    EXPECT_FALSE(link.port.IsOpen());
    EXPECT_FALSE(device.Connected());
    EXPECT_EQ(link.timer, nullptr);

    // The port is free again: the next write opens it.
    OpenLink();
}

}  // namespace
}  // namespace velior
