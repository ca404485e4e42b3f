// The register search against the simulated register on pseudo-terminals: found at the choice, at
// another speed, at another number, every number on one line, a busy port skipped, a search stopped
// half-way, and a QS-480B write after a search that still wakes the register.

#include "write/register_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kSearchLimit = 30s;  // far beyond any search here

// OfValue's result is dereferenced unchecked, so pass only values that it accepts as a register
// number.
EcrNumber Number(int value)
{
    return *EcrNumber::OfValue(value);
}

// Returns a register already running on its own pseudo-terminal. With speed 0 it hears wake-ups at
// more than one line speed: the busy-port test below counts one at 4800 and one at 9600.
std::unique_ptr<sim::SimulatedRegister> StartRegister(const std::string& numbers, std::uint32_t speed,
                                                      sim::FaultOptions faults = {})
{
    auto simulated = std::make_unique<sim::SimulatedRegister>(sim::SimulatorOptions{Ecrs(numbers), faults, {}, speed});
    // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value. A
    // failed start is reported here and the test goes on with the object.
    EXPECT_TRUE(simulated->Start()) << simulated->StartError().message();
    return simulated;
}

// Takes news until one carries the outcome, or returns nullopt once kSearchLimit has passed. Each
// round overwrites last, so on return it holds the news that came with the outcome, and the tests
// read the final probe count and the skipped ports from there.
std::optional<SearchOutcome> WaitForOutcome(RegisterSearch& search, SearchNews& last)
{
    const auto until = std::chrono::steady_clock::now() + kSearchLimit;
    while (std::chrono::steady_clock::now() < until) {
        // The count already seen goes in as the mark for what is new. The 10 ms limit brings the
        // loop back to check its own deadline even when nothing happens.
        search.WaitForNews(last.progress.done, 10ms);
        last = search.TakeNews();
        if (last.outcome) return last.outcome;
    }
    return std::nullopt;
}

// Opening succeeds only if the search has let go of the device, so call this after the search has
// ended or been stopped.
bool PortReusable(const std::string& device)
{
    CSerialPortEx port;
    return port.Open(device, kLineSpeeds[0]) == PORT_OPENED;
}

// Each case fixes the number of probes as well as the result, so a change in the order of speeds
// or numbers fails here even when the register is still found. The first case names the right
// speed and number as its first probe and needs just that one.
TEST(RegisterSearchSimulatorTest, FindsTheRegisterWhereverItIsAndLeavesItAsAWriteDoes)
{
    struct Case {
        const char* name;
        std::string numbers;
        std::uint32_t speed;
        std::optional<Probe> first;
        std::vector<EcrNumber> tried;
        std::size_t probes;
    };
    const std::vector<Case> cases = {
        {"at the choice", "37", 19200, Probe{19200, Number(37)}, MostLikelyNumbers(), 1},
        {"at another speed", "01", 38400, std::nullopt, MostLikelyNumbers(), 5},
        {"at another number", "03", 4800, std::nullopt, {Number(1), Number(0), Number(2), Number(3)}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto simulated = StartRegister(c.numbers, c.speed);
        SearchRequest request;
        request.ports = {simulated->DevicePath()};
        request.numbers = c.tried;
        request.first = c.first;
        RegisterSearch search;
        SearchNews last;

        const auto started = std::chrono::steady_clock::now();
        search.Start(request);
        const std::optional<SearchOutcome> outcome = WaitForOutcome(search, last);
        const auto took = std::chrono::steady_clock::now() - started;

        ASSERT_TRUE(outcome.has_value());
        ASSERT_EQ(outcome->end, SearchEnd::FOUND);
        ASSERT_EQ(outcome->found.size(), 1u);
        // The expected number is parsed from the same text that configured the simulator, so the
        // case table states it once.
        EXPECT_EQ(outcome->found[0].line, (LineSettings{simulated->DevicePath(), c.speed, *EcrNumber::Parse(c.numbers)}));
        EXPECT_EQ(last.progress.done, c.probes);
        // The silent probes' deadlines, with room for opening the port at each speed on a loaded machine
        // (the deadlines themselves are checked in virtual time by register_search_order_test).
        EXPECT_LT(took, (kExchangeDeadline + 40ms) * static_cast<int>(c.probes - 1) + 100ms);
        // The register may count the end of the write a little after the search gives its outcome,
        // so wait for it before taking the snapshot.
        ASSERT_TRUE(simulated->WaitUntil([](const sim::SimulatorSnapshot& s) { return s.writesEnded == 1; }, 2s));
        const sim::SimulatorSnapshot state = simulated->Snapshot();
        // One wake-up even after 18 probes: the register counts only the probe at its own speed
        // and number. No frames means that the search found it without sending a command.
        EXPECT_EQ(state.wakeUps, 1);
        EXPECT_EQ(state.frames, 0);
        EXPECT_TRUE(PortReusable(simulated->DevicePath()));
    }
}

// Two numbers share the line, and both must be found in the order in which the request lists them,
// 1 before 3.
TEST(RegisterSearchSimulatorTest, AllReportsTwoNumbersOnOneLine)
{
    const auto simulated = StartRegister("01,03", 9600);
    SearchRequest request;
    request.ports = {simulated->DevicePath()};
    request.speeds = {4800, 9600};
    request.numbers = {Number(1), Number(0), Number(2), Number(3)};
    // With all set, the first answer doesn't end the search. Every pair is probed, 2 speeds by 4
    // numbers, which gives the 8 probes expected at the end.
    request.all = true;
    RegisterSearch search;
    SearchNews last;

    search.Start(request);
    const std::optional<SearchOutcome> outcome = WaitForOutcome(search, last);

    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->end, SearchEnd::FOUND);
    ASSERT_EQ(outcome->found.size(), 2u);
    EXPECT_EQ(outcome->found[0].line.ecr, Number(1));
    EXPECT_EQ(outcome->found[1].line.ecr, Number(3));
    EXPECT_EQ(outcome->found[1].line.speed, 9600u);
    EXPECT_EQ(last.progress.done, 8u);
}

TEST(RegisterSearchSimulatorTest, BusyPortIsSkippedAndNobodyThereIsSaid)
{
    const auto busy = StartRegister("01", 0);
    const auto silent = StartRegister("01", 0, {.silent = true});
    CSerialPortEx holder;  // another program holding the port
    // The port must be held before the search starts. Otherwise the register there would answer as
    // number 1 and the search would end as FOUND.
    ASSERT_EQ(holder.Open(busy->DevicePath(), 4800), PORT_OPENED);
    SearchRequest request;
    request.ports = {busy->DevicePath(), silent->DevicePath()};
    request.speeds = {4800, 9600};
    request.numbers = {Number(1)};
    RegisterSearch search;
    SearchNews last;

    search.Start(request);
    const std::optional<SearchOutcome> outcome = WaitForOutcome(search, last);

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->end, SearchEnd::NOT_FOUND);
    ASSERT_EQ(last.skipped.size(), 1u);
    EXPECT_EQ(last.skipped[0].port, busy->DevicePath());
    EXPECT_THAT(last.skipped[0].text, HasSubstr("занят"));
    // The semicolon straight after the silent port shows that the skipped port isn't listed among
    // those polled.
    EXPECT_THAT(outcome->text, HasSubstr("Опрошены порт " + silent->DevicePath() + ";"));
    EXPECT_EQ(busy->Snapshot().wakeUps, 0);
    // A silent register still counts the wake-ups it hears: one number at two speeds makes two.
    EXPECT_EQ(silent->Snapshot().wakeUps, 2);
}

TEST(RegisterSearchSimulatorTest, StopEndsWithinOneProbeAndFreesThePort)
{
    const auto silent = StartRegister("01", 0, {.silent = true});
    SearchRequest request;
    request.ports = {silent->DevicePath()};
    request.numbers = MostLikelyNumbers();
    RegisterSearch search;
    search.Start(request);
    // The second wake-up shows that the first probe has run out unanswered, so the stop meets a
    // search in full swing. As the register stays silent, the search can't end as FOUND before
    // that.
    ASSERT_TRUE(silent->WaitUntil([](const sim::SimulatorSnapshot& s) { return s.wakeUps >= 2; }, 5s));

    const auto pressed = std::chrono::steady_clock::now();
    search.Stop();
    // Opened inside the timed span, so the limit below covers both the stop and the release of the
    // port.
    const bool free = PortReusable(silent->DevicePath());
    const auto took = std::chrono::steady_clock::now() - pressed;

    EXPECT_TRUE(free);
    EXPECT_LT(took, 600ms);
    const std::optional<SearchOutcome> outcome = search.TakeNews().outcome;  // there before Stop returned
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->end, SearchEnd::STOPPED);
    EXPECT_EQ(outcome->text, "Поиск ЭККА остановлен.");
    search.Stop();  // a second stop does nothing
    // TakeNews hands an outcome over once, and it was taken above. A new one here would mean that
    // the second stop had reported again.
    EXPECT_EQ(search.TakeNews().outcome, std::nullopt);
}

// The search wakes the register by itself without setting the flag. If it did set it, the
// ONCE_PER_RUN write would send no wake-up and the count at the end would be 1.
TEST(RegisterSearchSimulatorTest, WriteOnceWokenAfterASearchStillWakesTheRegister)
{
    const auto simulated = StartRegister("01", 0);
    WakeUpFlag flag;  // this run's once-per-run flag: the search must leave it alone
    RegisterSearch search;
    SearchNews last;
    SearchRequest request;
    request.ports = {simulated->DevicePath()};
    request.numbers = {Number(1)};
    search.Start(request);
    ASSERT_TRUE(WaitForOutcome(search, last).has_value());
    ASSERT_EQ(last.outcome->end, SearchEnd::FOUND);
    EXPECT_FALSE(flag.IsSet());

    WriteSession session({&Clock::Steady(), &flag, kAnswerTimeout});
    // In steps: GCC 12 takes a copy that may throw inside one aggregate for a string left
    // uninitialized (-Wmaybe-uninitialized).
    WriteRequest write;
    write.write = {{"W136;1;0;", "W136;2;0;"}, WakeUp::ONCE_PER_RUN, {}, {}, {}};
    write.line = last.outcome->found[0].line;
    // The write opens the device that the search has just used, so nullopt here also shows that
    // the search released it.
    ASSERT_EQ(session.Start(std::move(write)), std::nullopt);
    std::optional<SessionOutcome> written;
    // The outcome is kept in written because TakeNews gives it only once. The loop ends with it or
    // after 10 seconds, and the ASSERT below tells the two apart.
    for (const auto until = std::chrono::steady_clock::now() + 10s; !written && std::chrono::steady_clock::now() < until;) {
        session.WaitForNews(0, 10ms);
        written = session.TakeNews().outcome;
    }
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->outcome, WriteOutcome::SUCCEEDED);
    EXPECT_EQ(simulated->Snapshot().wakeUps, 2);  // the search's probe and the write's own wake-up
    EXPECT_EQ(simulated->Snapshot().commandsAnswered, 2);
}

}  // namespace
}  // namespace velior
