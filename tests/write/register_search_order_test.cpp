// The register search's order, deadlines, skipped ports and texts, in virtual time: a register played
// by the register's own protocol on a fake line that answers only at its speed, so that the 500 ms
// deadline of every probe is exercised in microseconds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lang/translate.h"
#include "sim/register_protocol.h"
#include "support/fake_line.h"
#include "support/virtual_clock.h"
#include "write/register_search.h"
#include "support/ecr_numbers.h"

namespace velior {
namespace {

using test::Arrival;
using test::FakeDevice;
using test::VirtualClock;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kRealLimit = 20s;  // real time: far beyond any case here

// The value must be one that OfValue accepts, as its result is dereferenced unchecked; the tests
// here pass 0 to 99.
EcrNumber Number(int value)
{
    return *EcrNumber::OfValue(value);
}

// A request for COM1 alone, with no first choice; tests that need other ports or a choice set them
// afterwards. With `all` left false the search ends at the first register found.
SearchRequest Request(std::vector<std::uint32_t> speeds, std::vector<EcrNumber> numbers, bool all = false)
{
    SearchRequest request;
    request.ports = {"COM1"};
    request.speeds = std::move(speeds);
    request.numbers = std::move(numbers);
    request.all = all;
    return request;
}

// 8 speeds by 100 numbers make 800 probes a port. At 500 ms each that is 400 s, the worst case
// expected below.
TEST(RegisterSearchOrderTest, MostLikelyFirstEachPairOnce)
{
    SearchRequest request = Request({kLineSpeeds.begin(), kLineSpeeds.end()}, MostLikelyNumbers());
    std::vector<Probe> order = ProbeOrder(request);
    ASSERT_EQ(order.size(), 800u);
    // Places 0 to 7 try 01 at each speed, places 8 to 15 try 00 likewise, so the remaining numbers
    // start at place 16.
    for (std::size_t i = 0; i < kLineSpeeds.size(); ++i) {
        EXPECT_EQ(order[i], (Probe{kLineSpeeds[i], Number(1)})) << i;
        EXPECT_EQ(order[8 + i], (Probe{kLineSpeeds[i], Number(0)})) << i;
    }
    // Then speed by speed: 02 to 99 at 4800, then at 9600, ...
    EXPECT_EQ(order[16], (Probe{4800, Number(2)}));
    // Each speed now has a block of 98 numbers, 02 to 99: place 16 + 97 = 113 closes the block of
    // 4800 and place 114 opens that of 9600.
    EXPECT_EQ(order[16 + 97], (Probe{4800, Number(99)}));
    EXPECT_EQ(order[16 + 98], (Probe{9600, Number(2)}));
    EXPECT_EQ(order.back(), (Probe{128000, Number(99)}));
    EXPECT_EQ(WorstCaseTime(request), 400s);

    // The dialog's choice first, and not again where the order would have had it.
    request.first = Probe{19200, Number(37)};
    order = ProbeOrder(request);
    // Still 800: the choice is moved to the front, not added, because its speed and number were
    // already among the pairs.
    ASSERT_EQ(order.size(), 800u);
    EXPECT_EQ(order[0], (Probe{19200, Number(37)}));
    EXPECT_EQ(order[1], (Probe{4800, Number(1)}));
    EXPECT_EQ(std::count(order.begin(), order.end(), Probe{19200, Number(37)}), 1);

    request.ports = {"COM1", "COM2"};
    // Each port goes through the whole order: 2 × 800 = 1600 probes, 800 s, which the text gives
    // as 13 min 20 s.
    EXPECT_EQ(ProbeTotal(request), 1600u);
    EXPECT_EQ(WorstCaseTime(request), 800s);
    EXPECT_EQ(WorstCaseText(request), "Поиск ЭККА: 1600 запросов (порты COM1, COM2), не дольше 13 мин 20 с.");
}

// The count of probes in each language's form for it, and the rest of the line in that language:
// one port a probe, at one speed and one number.
TEST(RegisterSearchOrderTest, TheCountOfProbesTakesEachLanguagesForm)
{
    struct Case {
        std::size_t probes;
        const char* russian;
        const char* ukrainian;
        const char* english;
    };
    // Russian and Ukrainian choose by the last digits: 21 and 101 take the form of 1, and 22 that
    // of 2, but 11, 12 and 111 take the form of 5. English has its singular for 1 only, so 21 is
    // "probes".
    const std::vector<Case> cases = {
        {0, "запросов", "запитів", "probes"}, {1, "запрос", "запит", "probe"},       {2, "запроса", "запити", "probes"},
        {4, "запроса", "запити", "probes"},   {5, "запросов", "запитів", "probes"},  {11, "запросов", "запитів", "probes"},
        {12, "запросов", "запитів", "probes"}, {21, "запрос", "запит", "probes"},    {22, "запроса", "запити", "probes"},
        {25, "запросов", "запитів", "probes"}, {101, "запрос", "запит", "probes"},  {111, "запросов", "запитів", "probes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probes);
        SearchRequest request;
        // With one speed and one number the total equals the number of ports; for 0 probes the
        // port list stays empty.
        for (std::size_t i = 0; i < c.probes; ++i) request.ports.push_back("P" + std::to_string(i));
        request.speeds = {9600};
        request.numbers = {Number(1)};
        const std::string count = std::to_string(c.probes);
        // The language is set for the whole program, not passed with the request, so it has to be
        // switched before each text is made.
        SetLanguage(Language::RUSSIAN);
        EXPECT_THAT(WorstCaseText(request), HasSubstr("Поиск ЭККА: " + count + " " + c.russian + " (порты "));
        SetLanguage(Language::UKRAINIAN);
        EXPECT_THAT(WorstCaseText(request), HasSubstr("Пошук ЕККА: " + count + " " + c.ukrainian + " (порти "));
        SetLanguage(Language::ENGLISH);
        EXPECT_THAT(WorstCaseText(request), HasSubstr("ECR search: " + count + " " + c.english + " (ports "));
    }
    SetLanguage(Language::ENGLISH);
    // 394 s is 6 min 34 s; in the Ukrainian text below, 60 s is a full minute and the seconds are
    // left out.
    EXPECT_EQ(ProgressText({12, 800, "COM1", 9600, Number(1), 394s}),
              "Search: 12 of 800, COM1, 9600 bit/s, No. 01, at most 6 min 34 s left");
    SetLanguage(Language::UKRAINIAN);
    EXPECT_EQ(ProgressText({12, 800, "COM1", 9600, Number(1), 60s}),
              "Пошук: 12 з 800, COM1, 9600 біт/с, № 01, залишилося не більше 1 хв");
    // The other tests compare Russian texts, so the language must be put back before this one
    // ends.
    SetLanguage(Language::RUSSIAN);
}

// Durations are rounded up to a whole second, so that "at most" stays true: 500 ms reads as 1 s,
// and 400 s and 1 ms as 401 s, which is 6 min 41 s. Zero stays 0 s.
TEST(RegisterSearchOrderTest, Texts)
{
    EXPECT_EQ(FoundText({{"COM2", 9600, Number(3)}, "/dev/ttyUSB1"}), "ЭККА № 03 найден: COM2, 9600 бит/с.");
    EXPECT_EQ(DurationText(0ms), "0 с");
    EXPECT_EQ(DurationText(500ms), "1 с");
    EXPECT_EQ(DurationText(60s), "1 мин");
    EXPECT_EQ(DurationText(400s + 1ms), "6 мин 41 с");
    EXPECT_EQ(ProgressText({12, 800, "COM1", 9600, Number(1), 394s}),
              "Поиск: 12 из 800, COM1, 9600 бит/с, № 01, осталось не более 6 мин 34 с");
    EXPECT_EQ(ExitCodeOf(SearchEnd::FOUND), 0);
    EXPECT_EQ(ExitCodeOf(SearchEnd::NOT_FOUND), 1);
    EXPECT_EQ(ExitCodeOf(SearchEnd::NO_PORT), 3);
    EXPECT_EQ(ExitCodeOf(SearchEnd::STOPPED), 130);
    // Published to scripts (velior-cli --json): a renamed key breaks them.
    EXPECT_STREQ(OutcomeKey(SearchEnd::FOUND), "found");
    EXPECT_STREQ(OutcomeKey(SearchEnd::NOT_FOUND), "not_found");
    EXPECT_STREQ(OutcomeKey(SearchEnd::NO_PORT), "no_port");
    EXPECT_STREQ(OutcomeKey(SearchEnd::STOPPED), "stopped");
}

// One register on each fake port that answers only at its speed; ports in `refused` cannot be opened.
class RegisterSearchTest : public ::testing::Test {
protected:
    // One protocol can play several registers on the same line, as "01,03" does; they share the
    // one speed.
    struct Played {
        std::string numbers;  // "37", "01,03"
        std::uint32_t speed;
    };

    // Puts a fake device and the protocol behind it under a port's name; a second call with the
    // same name replaces both. The protocol is kept in the map as well, so that a test can read
    // its counts after the search.
    void Place(const std::string& port, Played played)
    {
        auto device = std::make_shared<FakeDevice>(clock);
        auto protocol = std::make_shared<sim::RegisterProtocol>(Ecrs(played.numbers), sim::FaultOptions{});
        // The device is captured as a plain pointer because it holds this responder itself: a
        // shared_ptr to it here would be a cycle and never be freed. The protocol is shared and
        // `played` copied, as both are used after Place has returned.
        device->SetResponder([device = device.get(), protocol, played](const Bytes& written) {
            std::vector<Arrival> arrivals;
            // The speed is asked at each write, since the search changes it between probes. Bytes
            // at a wrong speed do not reach the protocol, so its counts show only what a register
            // could have heard.
            if (device->Baud() != played.speed) return arrivals;  // noise to a register at another speed
            for (const sim::ProtocolEvent& event : protocol->Feed(written.data(), written.size()))
                for (const Bytes& bytes : event.writes) arrivals.push_back({2ms, bytes});
            return arrivals;
        });
        devices[port] = {device, protocol};
    }

    // Runs one search to its outcome and leaves the virtual time it needed in `took` and the final
    // news in `last`. Both are overwritten by the next call, so a test checks them before
    // searching again.
    SearchOutcome Search(const SearchRequest& request)
    {
        // The search opens its ports through this function, so no real device is touched.
        RegisterSearch::Services services{&clock, [this](CSerialPortEx& port, const std::string& name,
                                                         std::uint32_t speed) {
                                              // The name is looked up with count first, because
                                              // devices[name] would insert an entry with a null
                                              // device. The cast to int gives both returns the
                                              // same type, which a lambda with no stated return
                                              // type requires.
                                              if (devices.count(name) == 0) return int(PORT_CREATE_FAILED);
                                              return port.Open(devices[name].device->Connect(), name, speed);
                                          }};
        RegisterSearch search(services);
        const auto started = clock.Now();
        search.Start(request);
        // The limit is in real time, unlike `started`: if the search hung, virtual time might
        // stand still and the loop would never end.
        const auto until = std::chrono::steady_clock::now() + kRealLimit;
        for (;;) {
            search.WaitForNews(0, 10ms);
            SearchNews news = search.TakeNews();
            if (news.outcome) {
                took = clock.Now() - started;
                last = news;
                return *news.outcome;
            }
            if (std::chrono::steady_clock::now() > until) {
                // ADD_FAILURE rather than a fatal assertion, which can only be used in a function
                // returning void.
                ADD_FAILURE() << "no outcome";
                return {};
            }
        }
    }

    struct Placed {
        std::shared_ptr<FakeDevice> device;
        std::shared_ptr<sim::RegisterProtocol> protocol;
    };
    // Declared before the devices made with it: members are destroyed in reverse order, so the
    // clock is still there when the map lets them go.
    VirtualClock clock;
    std::map<std::string, Placed> devices;
    SearchNews last;
    Clock::Duration took{};
};

TEST_F(RegisterSearchTest, FoundAfterTheProbesBeforeItEachWaitingItsDeadline)
{
    struct Case {
        const char* name;
        Played played;
        std::optional<Probe> first;
        // The answered probe is included, so one fewer than this waits out the deadline.
        std::size_t probes;  // made until found
    };
    // Made before the table: GCC 12 takes a call that may throw inside it for a string left
    // uninitialized (-Wmaybe-uninitialized).
    const Probe choice{19200, Number(37)};
    // The counts follow from the order. 00 at 4800 is ninth, after 01 at eight speeds. 37 at 19200
    // comes after those 16, after 98 numbers at each of three slower speeds, and is itself the
    // 36th from 02: 16 + 294 + 36 = 346.
    const std::vector<Case> cases = {
        {"at the choice", {"37", 19200}, choice, 1},
        {"01 at the fourth speed", {"01", 19200}, std::nullopt, 4},
        {"00 at the first speed", {"00", 4800}, std::nullopt, 9},
        {"37 at 19200", {"37", 19200}, std::nullopt, 16 + 3 * 98 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices.clear();
        // Each case gets a new protocol, so the wake-ups and writes counted below are its own. The
        // clock is not reset, which is why Search measures a difference.
        Place("COM1", c.played);
        SearchRequest request = Request({kLineSpeeds.begin(), kLineSpeeds.end()}, MostLikelyNumbers());
        request.first = c.first;

        const SearchOutcome outcome = Search(request);

        ASSERT_EQ(outcome.end, SearchEnd::FOUND);
        ASSERT_EQ(outcome.found.size(), 1u);
        EXPECT_EQ(outcome.found[0].line.speed, c.played.speed);
        EXPECT_EQ(outcome.found[0].line.ecr.Text(), c.played.numbers);
        EXPECT_EQ(outcome.text, FoundText(outcome.found[0]));
        EXPECT_EQ(last.progress.done, c.probes);
        EXPECT_EQ(last.progress.total, 800u);
        // Every silent probe waits out its deadline; the answered one ends with its reply.
        EXPECT_GE(took, kExchangeDeadline * static_cast<int>(c.probes - 1));
        // The margin leaves room for the reply and the end sequence but is well under one
        // deadline, so a single extra wait fails the test. For 346 probes the lower bound is 345 ×
        // 500 ms = 172.5 s of virtual time.
        EXPECT_LT(took, kExchangeDeadline * static_cast<int>(c.probes - 1) + 150ms);
        // Woken once, then left with the end sequence; no command was sent.
        const sim::RegisterState& state = devices["COM1"].protocol->State();
        EXPECT_EQ(state.wakeUps, 1);
        EXPECT_EQ(state.writesEnded, 1);
        EXPECT_EQ(state.frames, 0);
        EXPECT_FALSE(devices["COM1"].device->Connected());  // the port is closed
    }
}

TEST_F(RegisterSearchTest, AllGoesOnAfterTheFirstAndFindsEveryNumberOnTheLine)
{
    // One line with two registers, so going on must mean further numbers on the same port and
    // speed.
    Place("COM1", {"01,03", 4800});
    const SearchOutcome outcome = Search(Request({4800}, {Number(1), Number(0), Number(2), Number(3), Number(4)}, true));

    ASSERT_EQ(outcome.end, SearchEnd::FOUND);
    ASSERT_EQ(outcome.found.size(), 2u);
    EXPECT_EQ(outcome.found[0].line.ecr, Number(1));
    EXPECT_EQ(outcome.found[1].line.ecr, Number(3));
    EXPECT_EQ(outcome.text, "ЭККА № 01 найден: COM1, 4800 бит/с.\nЭККА № 03 найден: COM1, 4800 бит/с.");
    // 03 is the fourth number asked; a count of five shows that the search went on to 04 after its
    // last find.
    EXPECT_EQ(last.progress.done, 5u);
}

TEST_F(RegisterSearchTest, NobodyThereSaysWhatWasTriedAndWhatToCheck)
{
    // The register is there and its number is asked, but at 4800, a speed the request leaves out,
    // so it stays silent.
    Place("COM1", {"01", 4800});
    const SearchOutcome outcome = Search(Request({9600, 19200}, {Number(1), Number(0), Number(5)}));

    EXPECT_EQ(outcome.end, SearchEnd::NOT_FOUND);
    EXPECT_TRUE(outcome.found.empty());
    // Two speeds by three numbers make 6 probes, each silent: at least 3 s of virtual time.
    EXPECT_EQ(last.progress.done, 6u);
    EXPECT_EQ(last.progress.left, 0ms);
    EXPECT_GE(took, 6 * kExchangeDeadline);
    EXPECT_LT(took, 6 * kExchangeDeadline + 50ms);
    EXPECT_THAT(outcome.text, HasSubstr("ЭККА не найден. Опрошены порт COM1; скорости 9600, 19200 бит/с; номера 01, 00, 05."));
    // What to check stands apart from the text, and the window's message has both.
    EXPECT_THAT(outcome.text, Not(HasSubstr("Проверьте")));
    EXPECT_THAT(outcome.hint, HasSubstr("Проверьте кабель"));
    EXPECT_THAT(outcome.hint, HasSubstr("питание"));
    EXPECT_THAT(outcome.hint, HasSubstr("режим"));
    EXPECT_THAT(SearchMessage(outcome), HasSubstr(outcome.text + "\n" + outcome.hint));
}

TEST_F(RegisterSearchTest, PortThatCannotBeOpenedIsSkippedWithItsReason)
{
    // COM1 is not placed, so opening it fails, while the search must still reach COM2.
    Place("COM2", {"01", 9600});
    SearchRequest request = Request({kLineSpeeds.begin(), kLineSpeeds.end()}, {Number(1)});
    request.ports = {"COM1", "COM2"};

    SearchOutcome outcome = Search(request);

    ASSERT_EQ(outcome.end, SearchEnd::FOUND);
    EXPECT_EQ(outcome.found[0].line, (LineSettings{"COM2", 9600, Number(1)}));
    ASSERT_EQ(last.skipped.size(), 1u);
    EXPECT_EQ(last.skipped[0].port, "COM1");
    EXPECT_THAT(last.skipped[0].text, HasSubstr("COM1"));
    EXPECT_EQ(last.progress.done, 8u + 2u);  // COM1's eight counted as done, then two on COM2
    // Only the silent probe at 4800 on COM2 waits. Had COM1's eight probes been waited for as
    // well, they would have added 4 s.
    EXPECT_LT(took, kExchangeDeadline + 50ms);

    // No port at all could be opened.
    request.ports = {"COM1", "COM3"};
    // COM3 is not placed either, and COM2 is no longer asked. The end is NO_PORT and not
    // NOT_FOUND, since no register was ever probed.
    outcome = Search(request);
    EXPECT_EQ(outcome.end, SearchEnd::NO_PORT);
    EXPECT_EQ(last.skipped.size(), 2u);
    EXPECT_THAT(outcome.text, HasSubstr("COM3"));

    // An empty list also ends as NO_PORT, but with a text of its own, as there is no port to name.
    request.ports.clear();
    outcome = Search(request);
    EXPECT_EQ(outcome.end, SearchEnd::NO_PORT);
    EXPECT_EQ(outcome.text, "Последовательные порты не найдены.");
}

}  // namespace
}  // namespace velior
