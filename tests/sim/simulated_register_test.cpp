#include "sim/simulated_register.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <termios.h>

#include <cerrno>
#include <thread>

#include "platform/wire_time.h"

#include "support/pty_host.h"

namespace velior::sim {
namespace {

using namespace std::chrono_literals;
using test::PtyHost;

// Generous bounds: they only cut a failing test short; passing tests never wait for them.
constexpr auto kPatience = 2000ms;

const Bytes kWakeUp01{kDC1, kDC1, '0', '1'};
// Answer to a wake-up: the number between kLF and kCR, then two closing bytes. It is written out
// here, so the comparison does not lean on BuildCommandFrame.
const Bytes kWokenAs01{kLF, '0', '1', kCR, 0xA1, 0xC9};
const Bytes kAccepted{kLF, '0', kCR, 0xA0, 0x09};
const Bytes kEnd{kDC3, kDC3, kDC3};

Bytes Join(const Bytes& a, const Bytes& b)
{
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

class SimulatedRegisterTest : public ::testing::Test {
protected:
    void Serve(FaultOptions faults = {})
    {
        SimulatorOptions options;
        options.faults = faults;
        sim = std::make_unique<SimulatedRegister>(options);
        // Start comes before DevicePath is used, because the host opens the terminal that the
        // register serves.
        ASSERT_TRUE(sim->Start()) << sim->StartError().message();
        ASSERT_TRUE(host.Open(sim->DevicePath())) << sim->DevicePath();
    }

    std::unique_ptr<SimulatedRegister> sim;
    PtyHost host;
};

TEST_F(SimulatedRegisterTest, ServesWritesToAHostThatReopensThePort)
{
    Serve();
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(write);
        if (write == 2) {
            ASSERT_TRUE(host.Open(sim->DevicePath()));
        }

        ASSERT_TRUE(host.Write(kWakeUp01));
        EXPECT_EQ(host.ReadCount(kWokenAs01.size(), kPatience), kWokenAs01);

        const std::string rows[] = {"W5;1;1;1;;;;;;;", "W136;1;128;"};
        for (const std::string& text : rows) {
            ASSERT_TRUE(host.Write(BuildCommandFrame(text)));
            ASSERT_TRUE(host.Write({kACK}));  // the host's ACKs while it waits
            EXPECT_EQ(host.ReadOnce(kPatience), Bytes{kACK}) << "the ACK comes alone";
            ASSERT_TRUE(host.Write({kACK, kACK}));
            EXPECT_EQ(host.ReadCount(kAccepted.size(), kPatience), kAccepted);
        }
        ASSERT_TRUE(host.Write(kEnd));
        ASSERT_TRUE(sim->WaitForWrites(write, kPatience));
        host.Close();
    }
    // The register notices a close in its own time, so the snapshot is taken once both are
    // counted.
    ASSERT_TRUE(sim->WaitUntil([](const SimulatorSnapshot& s) { return s.hostCloses == 2; }, kPatience));
    const SimulatorSnapshot s = sim->Snapshot();
    EXPECT_EQ(s.hostOpens, 2);
    // Two commands in each of two writes; the wake-ups are not counted here. The host's extra kACK
    // bytes do not show up in discardedBytes either.
    EXPECT_EQ(s.commandsAnswered, 4);
    ASSERT_TRUE(s.last.has_value());
    EXPECT_EQ(s.last->logo.rows.at(1), Bytes{128});
    EXPECT_EQ(s.discardedBytes, 0u);
}

TEST_F(SimulatedRegisterTest, LiftsAnExclusiveLockLeftBehindByAClosedHost)
{
    // On a pseudo-terminal TIOCEXCL outlives the close of the descriptor that set it; a host
    // without root would then be refused its next open of the port.
    Serve();
    ASSERT_EQ(::ioctl(host.Fd(), TIOCEXCL), 0);
    host.Close();
    // Reopening before the register has seen the close could meet the lock while it still stands.
    ASSERT_TRUE(sim->WaitUntil([](const SimulatorSnapshot& s) { return s.hostCloses == 1; }, kPatience));
    ASSERT_TRUE(host.Open(sim->DevicePath()));
    int exclusive = -1;
    ASSERT_EQ(::ioctl(host.Fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST_F(SimulatedRegisterTest, DribblesTheAnswerByteByByte)
{
    FaultOptions faults;
    faults.dribble = true;
    Serve(faults);
    ASSERT_TRUE(host.Write(BuildCommandFrame("W5;1;1;1;;;;;;;")));
    const Bytes expected = Join({kACK}, kAccepted);
    Bytes got;
    int reads = 0;
    while (got.size() < expected.size()) {
        const Bytes some = host.ReadOnce(kPatience);
        ASSERT_FALSE(some.empty());
        got.insert(got.end(), some.begin(), some.end());
        ++reads;
    }
    EXPECT_EQ(got, expected);
    // Six bytes in six reads: as no read was empty, none can have brought two.
    EXPECT_EQ(reads, static_cast<int>(expected.size()));
}

TEST_F(SimulatedRegisterTest, JoinsTheAckToTheReplyWhenAsked)
{
    FaultOptions faults;
    faults.joinAck = true;
    Serve(faults);
    ASSERT_TRUE(host.Write(BuildCommandFrame("W5;1;1;1;;;;;;;")));
    EXPECT_EQ(host.ReadOnce(kPatience), Join({kACK}, kAccepted));
}

TEST_F(SimulatedRegisterTest, DelaysEveryAnswer)
{
    FaultOptions faults;
    faults.delay = 60ms;
    Serve(faults);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.Write(kWakeUp01));
    EXPECT_EQ(host.ReadCount(kWokenAs01.size(), kPatience), kWokenAs01);
    // A lower bound alone, so a slow machine cannot fail the test. start is taken before the write
    // and so covers the whole delay.
    EXPECT_GE(std::chrono::steady_clock::now() - start, faults.delay);
}

// With line time the answer's bytes follow each other on the wire as a register sends them: a host
// that reads nothing meanwhile finds the whole answer waiting once its time has passed, not a lone
// ACK that holds the rest back until it is read.
TEST_F(SimulatedRegisterTest, AtLineTimeTheAnswerCrossesWhetherOrNotTheHostReads)
{
    SimulatorOptions options;
    options.lineTime = true;
    sim = std::make_unique<SimulatedRegister>(options);
    ASSERT_TRUE(sim->Start()) << sim->StartError().message();
    ASSERT_TRUE(host.Open(sim->DevicePath())) << sim->DevicePath();
    termios settings{};
    ASSERT_EQ(::tcgetattr(host.Fd(), &settings), 0);
    ASSERT_EQ(::cfsetspeed(&settings, B4800), 0);
    ASSERT_EQ(::tcsetattr(host.Fd(), TCSANOW, &settings), 0);

    const Bytes frame = BuildCommandFrame("W5;1;1;1;;;;;;;");
    const Bytes answer = Join({kACK}, kAccepted);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.Write(frame));
    // Well before the answer's last byte could be held back for the host (kTakeLimit).
    std::this_thread::sleep_until(start + WireTimeOf(frame.size() + answer.size(), 4800) + kTakeLimit / 2);
    int waiting = 0;
    ASSERT_EQ(::ioctl(host.Fd(), FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, static_cast<int>(answer.size()));
    EXPECT_EQ(host.ReadCount(answer.size(), kPatience), answer);
}

// With line time an answer keeps the cable's time when the serving thread comes round late (here
// held by a slow write-ended callback, as a busy machine holds it): a wake-up that crossed meanwhile
// is answered from the moment it crossed, so its reply has crossed too when the thread reads it.
TEST_F(SimulatedRegisterTest, AtLineTimeALateReadKeepsTheCablesTime)
{
    constexpr auto kHold = 200ms;
    const auto byte = WireTimeOf(1, 600);  // 16.7 ms
    SimulatorOptions options;
    options.lineTime = true;
    options.onWriteEnded = [&](const ReceivedWrite&) { std::this_thread::sleep_for(kHold); };
    sim = std::make_unique<SimulatedRegister>(options);
    ASSERT_TRUE(sim->Start()) << sim->StartError().message();
    ASSERT_TRUE(host.Open(sim->DevicePath())) << sim->DevicePath();
    termios settings{};
    ASSERT_EQ(::tcgetattr(host.Fd(), &settings), 0);
    ASSERT_EQ(::cfsetspeed(&settings, B600), 0);
    ASSERT_EQ(::tcsetattr(host.Fd(), TCSANOW, &settings), 0);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.Write(Join(kEnd, kWakeUp01)));
    EXPECT_EQ(host.ReadCount(kWokenAs01.size(), kPatience), kWokenAs01);
    const auto took = std::chrono::steady_clock::now() - start;
    // The hold starts once the end sequence has crossed (3 bytes), and the wake-up and its reply
    // cross before it ends; counted from the late read, the reply would take its 6 bytes' time after.
    EXPECT_GE(took, 3 * byte + kHold);
    EXPECT_LT(took, 3 * byte + kHold + 3 * byte);
}

TEST_F(SimulatedRegisterTest, HangsUpAfterAnsweringCommandK)
{
    FaultOptions faults;
    faults.hangUpAfter = 2;
    Serve(faults);
    for (int command = 1; command <= 2; ++command) {
        ASSERT_TRUE(host.Write(BuildCommandFrame("W136;1;1;")));
        // The answer to the second command must arrive whole before the line goes.
        EXPECT_EQ(host.ReadCount(1 + kAccepted.size(), kPatience), Join({kACK}, kAccepted)) << command;
    }
    // poll reports POLLHUP even though POLLIN alone is asked for.
    pollfd probe{host.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&probe, 1, static_cast<int>(kPatience.count())), 1);
    EXPECT_NE(probe.revents & POLLHUP, 0);
    int waiting = 0;
    EXPECT_EQ(::ioctl(host.Fd(), FIONREAD, &waiting), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(sim->WaitUntil([](const SimulatorSnapshot& s) { return s.hungUp; }, kPatience));
    EXPECT_FALSE(sim->Serving());
}

TEST_F(SimulatedRegisterTest, StopsPromptlyWithAnAnswerPending)
{
    FaultOptions faults;
    faults.delay = 10s;
    Serve(faults);
    ASSERT_TRUE(host.Write(kWakeUp01));
    // The wake-up is counted before its answer leaves, so Stop is called with the 10 s delay still
    // running.
    ASSERT_TRUE(sim->WaitUntil([](const SimulatorSnapshot& s) { return s.wakeUps == 1; }, kPatience));
    const auto start = std::chrono::steady_clock::now();
    sim->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(sim->Serving());
}

}  // namespace
}  // namespace velior::sim
