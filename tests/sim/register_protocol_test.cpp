/*
 * Feeds scripted host bytes to a RegisterProtocol and compares the events and counters it yields
 * with expected ones. The table from Cases() runs twice, first with the input in one call and then
 * byte by byte, and Simplify cuts the events down to what the table lists. Two further tests send
 * longer streams and examine what builds up across them: the counters, and the writes, which close
 * at the end sequence of three DC3.
 */
#include "sim/register_protocol.h"
#include "support/ecr_numbers.h"

#include <gtest/gtest.h>


namespace velior::sim {
namespace {

using Kind = ProtocolEvent::Kind;

// Replies with their check bytes worked out by hand from the CRC definition.
const Bytes kAccepted{kLF, '0', kCR, 0xA0, 0x09};
const Bytes kWokenAs01{kLF, '0', '1', kCR, 0xA1, 0xC9};
const Bytes kWakeUp01{kDC1, kDC1, '0', '1'};
const Bytes kEnd{kDC3, kDC3, kDC3};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Flips one bit of the second check byte and leaves the text, the CR and the length as they were,
// so that nothing but the check can fail.
Bytes BadFrame(const std::string& text)
{
    Bytes frame = BuildCommandFrame(text);
    frame.back() ^= 0x01;
    return frame;
}

struct Expected {
    Kind kind;
    // The division into writes counts as well as the bytes: an ACK and a reply written separately
    // do not equal the two joined, which is what sets the joinAck and dribble cases apart from a
    // plain answer.
    std::vector<Bytes> writes;
};

struct Case {
    const char* name;
    FaultOptions faults;
    Bytes input;
    std::vector<Expected> events;
};

const Expected kAnswerAccepted{Kind::Answer, {{kACK}, kAccepted}};
const Expected kAnswerNak{Kind::Answer, {{kNAK}}};
const Expected kAnswerWokenUp{Kind::Answer, {kWokenAs01}};

std::vector<Case> Cases()
{
    FaultOptions silent;
    // Silence covers wake-ups and both good and bad frames, yet the end sequence still yields
    // WriteEnded, an event with nothing to write.
    silent.silent = true;
    FaultOptions nakOn2;
    // Commands are numbered by frames, not by wake-ups: in frame, wake-up, frame, frame the NAK
    // falls on the second frame and the third is accepted again.
    nakOn2.nakOn = 2;
    FaultOptions noAnswer2;
    // A frame with bad check bytes takes a number too: the BadFrame sent second goes without even
    // its NAK.
    noAnswer2.noAnswer = 2;
    FaultOptions dribble;
    dribble.dribble = true;
    FaultOptions joinAck;
    joinAck.joinAck = true;
    FaultOptions hangUpAfter2;
    // HangUp is an event of its own after the second command's answer; the wake-ups in between do
    // not count, and a frame fed afterwards is still answered.
    hangUpAfter2.hangUpAfter = 2;

    const Bytes frame = BuildCommandFrame("W5;1;1;2;;;;;;;");
    // The frame of "W5;" is LF at 0, the text at 1 to 3 and CR at 4, so elements 5 and 6 are its
    // check bytes. The case with host ACKs puts none between those two, where a byte is taken as a
    // check byte whatever its value.
    return {
        {"wake-up for this register", {}, kWakeUp01, {kAnswerWokenUp}},
        {"wake-up for another register", {}, {kDC1, kDC1, '0', '2'}, {}},
        {"good frame", {}, frame, {kAnswerAccepted}},
        {"bad check bytes", {}, BadFrame("W5;1;1;2;;;;;;;"), {kAnswerNak}},
        {"empty text", {}, BuildCommandFrame(""), {kAnswerAccepted}},
        {"check byte that is an ACK", {}, BuildCommandFrame("W136;1;119;"), {kAnswerAccepted}},
        {"check byte that is an LF", {}, BuildCommandFrame("W136;1;116;"), {kAnswerAccepted}},
        {"host ACKs everywhere outside the check bytes",
         {},
         Join({{kACK, kACK, kDC1, kACK, kDC1, '0', kACK, '1', kACK, kLF, 'W', kACK, '5', ';', kCR},
               {BuildCommandFrame("W5;")[5], BuildCommandFrame("W5;")[6]},
               {kACK, kDC3, kACK, kDC3, kACK, kDC3}}),
         {kAnswerWokenUp, kAnswerAccepted, {Kind::WriteEnded, {}}}},
        {"end sequence", {}, kEnd, {{Kind::WriteEnded, {}}}},
        {"two DC3 are no end", {}, Join({{kDC3, kDC3}, frame}), {kAnswerAccepted}},
        {"garbage before a frame", {}, Join({{'x', 0x00, 0xFF, kCR, kNAK}, frame}), {kAnswerAccepted}},
        {"frame cut by a wake-up", {}, Join({{kLF, 'W', '1', '3'}, kWakeUp01}), {kAnswerWokenUp}},
        {"frame cut by a new frame", {}, Join({{kLF, 'W', '1'}, frame}), {kAnswerAccepted}},
        {"frame cut by a control byte", {}, Join({{kLF, 'W', 0x01, kCR, 0x10, 0x20}, frame}), {kAnswerAccepted}},
        {"wake-up cut by a frame", {}, Join({{kDC1, kDC1, '0'}, frame}), {kAnswerAccepted}},
        {"wake-up after extra DC1", {}, Join({{kDC1}, kWakeUp01}), {kAnswerWokenUp}},
        {"silent", silent, Join({kWakeUp01, frame, BadFrame("W"), kEnd}), {{Kind::WriteEnded, {}}}},
        {"NAK on command 2",
         nakOn2,
         Join({frame, kWakeUp01, frame, frame}),
         {kAnswerAccepted, kAnswerWokenUp, kAnswerNak, kAnswerAccepted}},
        {"no answer to command 2", noAnswer2, Join({frame, BadFrame("W"), frame}), {kAnswerAccepted, kAnswerAccepted}},
        {"dribble",
         dribble,
         Join({kWakeUp01, frame}),
         {{Kind::Answer, {{kLF}, {'0'}, {'1'}, {kCR}, {0xA1}, {0xC9}}},
          {Kind::Answer, {{kACK}, {kLF}, {'0'}, {kCR}, {0xA0}, {0x09}}}}},
        {"ACK joined to the reply", joinAck, frame, {{Kind::Answer, {Join({{kACK}, kAccepted})}}}},
        {"hang up after command 2",
         hangUpAfter2,
         Join({kWakeUp01, frame, kWakeUp01, frame, frame}),
         {kAnswerWokenUp, kAnswerAccepted, kAnswerWokenUp, kAnswerAccepted, {Kind::HangUp, {}}, kAnswerAccepted}},
    };
}

std::vector<Expected> Simplify(const std::vector<ProtocolEvent>& events)
{
    std::vector<Expected> simple;
    for (const ProtocolEvent& event : events) simple.push_back({event.kind, event.writes});
    return simple;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.kind == b.kind && a.writes == b.writes;
}

void PrintTo(const Expected& e, std::ostream* out)
{
    *out << "{kind " << static_cast<int>(e.kind) << ", writes";
    for (const Bytes& w : e.writes) {
        *out << " [";
        // The int cast keeps a byte from being printed as a character, and dec is restored so that
        // later numbers on the same stream are not in hex.
        for (std::uint8_t b : w) *out << ' ' << std::hex << int(b) << std::dec;
        *out << " ]";
    }
    *out << "}";
}

TEST(RegisterProtocolTest, AnswersEachSequenceAsTheRegisterDoes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each run gets a new object, since faults such as nakOn = 2 count commands over its
        // lifetime; a reused one would already be past the second frame.
        RegisterProtocol whole(Ecrs("01"), c.faults);
        EXPECT_EQ(Simplify(whole.Feed(c.input.data(), c.input.size())), c.events);

        // The host's bytes may arrive split anywhere; one at a time is the hardest split.
        RegisterProtocol single(Ecrs("01"), c.faults);
        std::vector<Expected> events;
        for (std::uint8_t byte : c.input) {
            const auto some = Simplify(single.Feed(&byte, 1));
            events.insert(events.end(), some.begin(), some.end());
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST(RegisterProtocolTest, CountsWhatItReceivedAndDropped)
{
    FaultOptions faults;
    faults.nakOn = 3;
    RegisterProtocol protocol(Ecrs("07"), faults);
    const Bytes input = Join({{kDC1, kDC1, '0', '7'},
                              {kDC1, kDC1, '0', '1'},
                              BuildCommandFrame("W5;1;1;1;;;;;;;"),
                              BadFrame("W136;1;0;"),
                              BuildCommandFrame("W136;1;0;"),
                              {'?', '?'},
                              BuildCommandFrame("hello"),
                              {kDC3, kDC3, kDC3}});
    // Four frames go in: W5 is accepted, the W136 with a bad check byte is refused, the intact
    // W136 is refused because nakOn = 3 falls on it, and hello is accepted although it is not
    // recognised.
    protocol.Feed(input.data(), input.size());
    const RegisterState& s = protocol.State();
    EXPECT_EQ(s.wakeUps, 1);
    EXPECT_EQ(s.otherWakeUps, 1);
    EXPECT_EQ(s.frames, 4);
    EXPECT_EQ(s.badCheckBytes, 1);
    EXPECT_EQ(s.commandsAnswered, 2);
    EXPECT_EQ(s.commandsRefused, 2);
    EXPECT_EQ(s.unrecognised, 1);
    // These are the two question marks; the wake-up for number 01 and the frame with the bad check
    // byte have counters of their own and add nothing here.
    EXPECT_EQ(s.discardedBytes, 2u);
    EXPECT_EQ(s.writesEnded, 1);
    ASSERT_TRUE(s.last.has_value());
    EXPECT_EQ(s.last->commands, (std::vector<std::string>{"W5;1;1;1;;;;;;;", "hello"}));
    EXPECT_EQ(s.last->commandsRefused, 2);
    EXPECT_TRUE(s.last->logo.rows.empty()) << "refused rows never reach the logo";
    EXPECT_TRUE(s.current.commands.empty());
}

TEST(RegisterProtocolTest, AssemblesTheLogoOfEachWrite)
{
    RegisterProtocol protocol(Ecrs("01"), {});
    const Bytes first = Join({kWakeUp01, BuildCommandFrame("W5;1;;;;;;2;2;;"), kWakeUp01, BuildCommandFrame("W139;1;255;240;"),
                              kWakeUp01, BuildCommandFrame("W139;2;170;160;"), kEnd});
    const Bytes second = Join({BuildCommandFrame("W5;1;3;1;;;;;;;"), BuildCommandFrame("W136;1;1;"), kEnd});
    const Bytes both = Join({first, second});
    // Collects a copy of each write, because the list returned by Feed is gone after the loop and
    // State().last holds just the later of two writes ended in one call.
    std::vector<ReceivedWrite> ended;
    for (ProtocolEvent& event : protocol.Feed(both.data(), both.size()))
        if (event.ended) ended.push_back(*event.ended);
    ASSERT_EQ(ended.size(), 2u);

    const SimulatedLogo& logo = ended[0].logo;
    EXPECT_EQ(logo.layout, HeaderLayout::ModelB);
    EXPECT_EQ(logo.placement, 2);
    EXPECT_EQ(logo.height, 2);
    EXPECT_EQ(logo.rowTable, kRowTableB);
    EXPECT_EQ(logo.rows.at(1), (Bytes{255, 240}));
    EXPECT_EQ(logo.rows.at(2), (Bytes{170, 160}));
    EXPECT_EQ(ended[0].wakeUps, 3);
    EXPECT_EQ(ended[0].commandsAnswered, 3);

    EXPECT_EQ(ended[1].logo.layout, HeaderLayout::ModelA);
    // The second write starts from an empty logo: its row 1 is {1}, with nothing left of the {255,
    // 240} sent before.
    EXPECT_EQ(ended[1].logo.rows.at(1), Bytes{1});
    EXPECT_EQ(ended[1].commands.size(), 2u);
    ASSERT_TRUE(protocol.State().last.has_value());
    EXPECT_EQ(protocol.State().last->logo.placement, 3);
}

}  // namespace
}  // namespace velior::sim
