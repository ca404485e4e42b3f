/*
 * Turns the host's byte stream into events with a state machine that keeps its phase, partial text
 * and check bytes between calls, so a sequence may be split over several Feed calls. Feed hands
 * each byte to Step, which gathers a sequence and passes it to OnWakeUp, OnFrame or OnEndSequence.
 * These update the counters and append events, with positive answers built by AddAnswer. Per-write
 * counts gather in state.current until an end sequence moves them to state.last.
 */
#include "sim/register_protocol.h"

#include <algorithm>
#include <utility>

#include "link/cash_register.h"

namespace velior::sim {
namespace {

constexpr int kEndSequenceLength = 3;  // DC3 bytes that end a write
constexpr std::size_t kEcrDigits = 2;
constexpr std::size_t kCheckBytes = 2;
constexpr std::size_t kMaxFrameText = 1024;  // far above any logo command; longer is garbage
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr char kAcceptedReply[] = "0";

}  // namespace

RegisterProtocol::RegisterProtocol(std::vector<EcrNumber> ecrNumbers, FaultOptions faults)
    : ecrNumbers(std::move(ecrNumbers)), faults(faults)
{
}

std::vector<ProtocolEvent> RegisterProtocol::Feed(const std::uint8_t* data, std::size_t count)
{
    std::vector<ProtocolEvent> events;
    for (std::size_t i = 0; i < count; ++i) Step(data[i], events);
    return events;
}

void RegisterProtocol::Drop(std::size_t count)
{
    state.discardedBytes += count;
}

void RegisterProtocol::StartFrame()
{
    phase = Phase::FrameText;
    text.clear();
}

void RegisterProtocol::Step(std::uint8_t byte, std::vector<ProtocolEvent>& events)
{
    // The host sends ACK bytes all the while it waits for an answer, so they may fall anywhere
    // between sequences; only inside the check bytes is 0x06 data.
    if (byte == kACK && phase != Phase::FrameCheck) {
        ++state.hostAcks;
        return;
    }

    switch (phase) {
        case Phase::Idle:
            if (byte == kDC3) {
                // The run survives between Feed calls, and an ACK between two DC3 does not break
                // it, since ACK returns before the switch.
                if (++dc3Run == kEndSequenceLength) {
                    dc3Run = 0;
                    OnEndSequence(events);
                }
                return;
            }
            // A run too short to end a write is stray: DC3 DC3 LF discards 2 bytes, then the LF
            // opens a frame. The exchange also resets the run, so a later DC3 counts from 1.
            Drop(static_cast<std::size_t>(std::exchange(dc3Run, 0)));
            if (byte == kLF)
                StartFrame();
            else if (byte == kDC1)
                phase = Phase::WakeUpStart;
            else
                Drop(1);
            return;

        case Phase::WakeUpStart:
            if (byte == kDC1) {
                phase = Phase::WakeUpDigits;
                text.clear();
                return;
            }
            // Discards the single DC1 seen before, not this byte, which is examined again as Idle.
            // Idle never calls Step, so the recursion is one level deep.
            Drop(1);
            phase = Phase::Idle;
            Step(byte, events);
            return;

        case Phase::WakeUpDigits:
            if (byte == kDC1 || byte == kLF) {
                // A broken wake-up; the new byte starts the next sequence. An extra DC1 before
                // the digits only lengthens the run.
                if (byte == kDC1 && text.empty()) {
                    Drop(1);
                    return;
                }
                // Counts the two DC1 and the digit gathered, if there is one: DC1 DC1 '0' LF
                // discards 3 bytes and the LF then opens a frame.
                Drop(2 + text.size());
                phase = Phase::Idle;
                Step(byte, events);
                return;
            }
            // Bytes are not checked for being digits here; OnWakeUp leaves that to
            // EcrNumber::Parse.
            text += static_cast<char>(byte);
            if (text.size() == kEcrDigits) {
                phase = Phase::Idle;
                OnWakeUp(events);
            }
            return;

        case Phase::FrameText:
            if (byte == kCR) {
                phase = Phase::FrameCheck;
                check.clear();
                return;
            }
            if (byte >= kFirstPrintable && text.size() < kMaxFrameText) {
                text += static_cast<char>(byte);
                return;
            }
            // Not part of a command text: the frame is lost; LF and DC1 start the next sequence.
            Drop(1 + text.size());
            // The count above covers the LF and the text so far; this byte is judged again from
            // Idle. LF 'W' '5' LF discards 3 and starts a new frame.
            phase = Phase::Idle;
            Step(byte, events);
            return;

        case Phase::FrameCheck:
            // Check bytes can have any value, so LF, DC1, DC3 and ACK are stored here like others.
            check.push_back(byte);
            if (check.size() == kCheckBytes) {
                phase = Phase::Idle;
                OnFrame(events);
            }
            return;
    }
}

void RegisterProtocol::OnWakeUp(std::vector<ProtocolEvent>& events)
{
    const std::optional<EcrNumber> woken = EcrNumber::Parse(text);
    if (!woken || std::find(ecrNumbers.begin(), ecrNumbers.end(), *woken) == ecrNumbers.end()) {
        ++state.otherWakeUps;
        return;
    }
    ++state.wakeUps;
    ++state.current.wakeUps;
    // The register answers in the form of a command frame: LF, payload, CR and its check bytes.
    if (!faults.silent) AddAnswer(BuildCommandFrame(text), false, events);
}

void RegisterProtocol::OnFrame(std::vector<ProtocolEvent>& events)
{
    const int number = ++state.frames;

    // Rebuilds the frame from the received text; its last two bytes are what the host should have
    // sent as check bytes.
    const Bytes expected = BuildCommandFrame(text);
    const bool sound = std::equal(check.begin(), check.end(), expected.end() - static_cast<long>(kCheckBytes));
    if (!sound) ++state.badCheckBytes;

    // The order decides which count a frame lands in: with noAnswer and nakOn both 3, frame 3
    // stays unanswered. A bad frame under silent adds to badCheckBytes and to commandsUnanswered,
    // not to commandsRefused.
    if (faults.silent || number == faults.noAnswer) {
        ++state.commandsUnanswered;
        ++state.current.commandsUnanswered;
    } else if (!sound || number == faults.nakOn) {
        ++state.commandsRefused;
        ++state.current.commandsRefused;
        events.push_back({ProtocolEvent::Kind::Answer, {Bytes{kNAK}}, std::nullopt});
    } else {
        ++state.commandsAnswered;
        ++state.current.commandsAnswered;
        // Only frames that reach this branch touch the command list and the logo. A text that
        // ApplyCommand does not recognise is still answered as accepted, and only counted.
        state.current.commands.push_back(text);
        if (ApplyCommand(text, state.current.logo) == CommandKind::Other) ++state.unrecognised;
        AddAnswer(BuildCommandFrame(kAcceptedReply), true, events);
    }
    // Queued after any answer to the same frame, so that answer goes first. Numbers start at 1, so
    // the default 0 does not match.
    if (number == faults.hangUpAfter) events.push_back({ProtocolEvent::Kind::HangUp, {}, std::nullopt});
}

void RegisterProtocol::OnEndSequence(std::vector<ProtocolEvent>& events)
{
    ++state.writesEnded;
    // Moves the finished write out and leaves an empty one, so the next write starts with no logo,
    // commands or counts; the life totals stay.
    state.last = std::exchange(state.current, ReceivedWrite{});
    events.push_back({ProtocolEvent::Kind::WriteEnded, {}, state.last});
}

void RegisterProtocol::AddAnswer(const Bytes& reply, bool ackFirst, std::vector<ProtocolEvent>& events) const
{
    Bytes all;
    if (ackFirst) all.push_back(kACK);
    all.insert(all.end(), reply.begin(), reply.end());

    ProtocolEvent answer{ProtocolEvent::Kind::Answer, {}, std::nullopt};
    // Dribble wins over joinAck. For a reply of n bytes after an ACK, it makes n + 1 writes, the
    // default makes 2 and joinAck makes 1. A wake-up answer has no ACK, so without dribble it is a
    // single write.
    if (faults.dribble) {
        for (std::uint8_t byte : all) answer.writes.push_back(Bytes{byte});
    } else if (ackFirst && !faults.joinAck) {
        answer.writes.push_back(Bytes{kACK});
        answer.writes.push_back(reply);
    } else {
        answer.writes.push_back(std::move(all));
    }
    events.push_back(std::move(answer));
}

}  // namespace velior::sim
