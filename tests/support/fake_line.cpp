/*
 * Plays a serial device in virtual time. A device and the lines connected to it share one State:
 * the device's methods set the script and read the log, while the line's methods act on the script
 * and add to the log. Incoming bytes wait in a time-ordered schedule until the clock reaches them,
 * then move to the input queue for reading. A host block goes through Deliver into the log, and
 * the responder's answers go back into the schedule. State's own helpers take no lock, so their
 * callers must already hold its mutex.
 */
#include "support/fake_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace velior::test {

struct FakeDevice::State {
    explicit State(VirtualClock& clock) : clock(clock) {}

    // Moves what has arrived by now into the input queue.
    void Collect()
    {
        // The map is ordered by time, so the loop can stop at the first entry still in the future.
        // With the clock at 10 ms, bytes due at 5 ms move and bytes due at 20 ms stay.
        const Clock::TimePoint now = clock.Now();
        while (!scheduled.empty() && scheduled.begin()->first <= now) {
            const Bytes& bytes = scheduled.begin()->second;
            queue.insert(queue.end(), bytes.begin(), bytes.end());
            scheduled.erase(scheduled.begin());
        }
    }

    // Derived from the clock at each call, so the device goes as soon as time passes the mark,
    // with no event needed.
    bool Gone() const { return vanishAt && clock.Now() >= *vanishAt; }

    // A stall that is due takes its time before the call goes on.
    void StallIfDue()
    {
        if (!stallAt || clock.Now() < *stallAt) return;
        // Cleared first, so one script entry stalls one call. The length counts from that call:
        // due at 100 ms with length 50 ms, a call at 120 ms goes on at 170 ms.
        stallAt.reset();
        clock.Advance(stallLength);
    }

    std::optional<std::errc> Refusal(SetupStep step) const
    {
        auto found = refused.find(step);
        if (found == refused.end()) return std::nullopt;
        return found->second;
    }

    // The host's block has gone out: log it and schedule the responder's answer.
    void Deliver(Sent how, const Bytes& bytes)
    {
        const Clock::TimePoint now = clock.Now();
        // Logged before the responder runs, so a responder that looks at the sent blocks already
        // finds this one.
        sent.push_back({how, bytes, now});
        if (!responder) return;
        for (Arrival& arrival : responder(bytes)) scheduled.emplace(now + arrival.after, std::move(arrival.bytes));
    }

    // Held by reference: the clock must outlive the device and its lines.
    VirtualClock& clock;
    mutable std::recursive_mutex mutex;  // a responder may script the device while it is called
    // A multimap keeps arrivals that fall due at the same instant, in the order they were
    // scheduled.
    std::multimap<Clock::TimePoint, Bytes> scheduled;
    Bytes queue;
    Responder responder;
    std::map<SetupStep, std::errc> refused;
    std::optional<std::errc> writeFailure;
    Clock::Duration writeHold{};
    bool deliverNothing = false;
    std::optional<Clock::TimePoint> vanishAt;
    std::optional<Clock::TimePoint> stallAt;
    Clock::Duration stallLength{};
    Clock::Duration immediateGap{};
    std::optional<Clock::TimePoint> lastImmediate;

    // At most one block is held. It enters the log only when its wait completes; a purge or the
    // line's end drops it unlogged.
    std::optional<Bytes> pendingWrite;
    Clock::TimePoint pendingUntil{};

    std::vector<SentBlock> sent;
    std::size_t inputWaits = 0;
    std::size_t idleGoneWaits = 0;  // waits answered at once with "gone"
    std::size_t purges = 0;
    // A count rather than a flag, so closing one line does not hide another that is still open.
    std::size_t lines = 0;
    bool dtr = false;
    bool rts = true;
    std::uint32_t baud = 0;
};

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

class FakeLine final : public SerialLine {
public:
    explicit FakeLine(std::shared_ptr<FakeDevice::State> state) : state(std::move(state))
    {
        // The parameter hides the member and has been moved from, so the member must be named
        // through this.
        Lock lock(this->state->mutex);
        ++this->state->lines;
    }

    ~FakeLine() override
    {
        // The lock is released before the member state is destroyed, so the mutex still exists
        // even if this line held the last reference.
        Lock lock(state->mutex);
        --state->lines;
        state->pendingWrite.reset();
    }

    bool Purge() override
    {
        Lock lock(state->mutex);
        if (Refused(SetupStep::Purge)) return false;
        ++state->purges;
        // Collecting first makes the purge take bytes that are due but not yet queued; those
        // scheduled for later still arrive.
        state->Collect();
        state->queue.clear();
        state->pendingWrite.reset();
        return true;
    }

    // Unlike Purge, this leaves a held write in place, is not counted and cannot be refused.
    bool DiscardInput() override
    {
        Lock lock(state->mutex);
        state->Collect();
        state->queue.clear();
        return true;
    }

    bool ClearBreak() override
    {
        Lock lock(state->mutex);
        return !Refused(SetupStep::ClearBreak);
    }

    bool ReadSettings() override
    {
        Lock lock(state->mutex);
        return !Refused(SetupStep::ReadSettings);
    }

    bool ApplySettings(std::uint32_t baudRate) override
    {
        Lock lock(state->mutex);
        if (Refused(SetupStep::ApplySettings)) return false;
        state->baud = baudRate;
        return true;
    }

    bool SetDtr(bool on) override
    {
        Lock lock(state->mutex);
        if (Refused(SetupStep::SetDtr)) return false;
        state->dtr = on;
        return true;
    }

    bool SetRts(bool on) override
    {
        Lock lock(state->mutex);
        state->rts = on;
        return true;
    }

    bool SetQueueSizes(std::size_t, std::size_t) override
    {
        Lock lock(state->mutex);
        return !Refused(SetupStep::SetQueueSizes);
    }

    // Belongs to this line, not to the device, and keeps the last recorded failure even after
    // later calls succeed. A skipped immediate byte or a wait that ends in Gone does not set it.
    std::error_code LastError() const override { return lastError; }

    WriteState StartWrite(const std::uint8_t* data, std::size_t count) override
    {
        Lock lock(state->mutex);
        // A scripted write failure wins over a vanished device, and that over a block still
        // pending.
        if (state->writeFailure) return Fail(*state->writeFailure);
        if (state->Gone()) return Fail(std::errc::io_error);
        if (state->pendingWrite) return Fail(std::errc::device_or_resource_busy);
        Bytes block(data, data + count);
        if (state->writeHold > Clock::Duration::zero()) {
            state->pendingWrite = std::move(block);
            state->pendingUntil = state->clock.Now() + state->writeHold;
            return WriteState::Pending;
        }
        state->Deliver(Sent::Write, block);
        return WriteState::Done;
    }

    WriteState WaitWriteDone(std::chrono::milliseconds maxWait) override
    {
        Lock lock(state->mutex);
        if (!state->pendingWrite) return WriteState::Done;
        if (state->Gone()) return Fail(std::errc::io_error);
        const Clock::TimePoint limit = state->clock.Now() + maxWait;
        // With a block held until 130 ms, a 10 ms wait begun at 100 ms moves the clock to 110 ms
        // and stays pending; a 50 ms wait moves it only to 130 ms and delivers.
        if (state->pendingUntil > limit) {
            state->clock.AdvanceTo(limit);
            return WriteState::Pending;
        }
        state->clock.AdvanceTo(state->pendingUntil);
        const Bytes block = std::move(*state->pendingWrite);
        state->pendingWrite.reset();
        // The clock now stands at the release time, so the block's log entry and the responder's
        // delays count from there, not from StartWrite.
        state->Deliver(Sent::Write, block);
        return WriteState::Done;
    }

    bool TransmitImmediate(std::uint8_t byte) override
    {
        Lock lock(state->mutex);
        state->StallIfDue();
        if (state->pendingWrite || state->Gone()) return false;
        const Clock::TimePoint now = state->clock.Now();
        // With a gap of 2 ms and the last byte taken at 10 ms, one at 11 ms is skipped and one at
        // 12 ms is taken. A skipped byte does not restart the gap.
        if (state->immediateGap > Clock::Duration::zero() && state->lastImmediate &&
            now < *state->lastImmediate + state->immediateGap)
            return false;
        state->lastImmediate = now;
        state->sent.push_back({Sent::Immediate, {byte}, now});
        return true;
    }

    // Completes without moving the clock: neither the time limit nor a scripted write hold applies
    // here.
    bool WriteAndDrain(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds) override
    {
        Lock lock(state->mutex);
        if (state->writeFailure || state->Gone()) {
            Fail(state->writeFailure.value_or(std::errc::io_error));
            return false;
        }
        state->Deliver(Sent::Drained, Bytes(data, data + count));
        return true;
    }

    InputState WaitForInput(std::chrono::milliseconds maxWait) override
    {
        Lock lock(state->mutex);
        ++state->inputWaits;
        state->StallIfDue();
        state->Collect();
        // Queued bytes come before the loss of the device, so what arrived earlier can still be
        // read after it has gone.
        if (!state->queue.empty()) return InputState::Ready;
        if (state->Gone()) return SpinGuard(maxWait);
        const Clock::TimePoint limit = state->clock.Now() + maxWait;
        Clock::TimePoint next = limit;
        if (!state->scheduled.empty()) next = std::min(next, state->scheduled.begin()->first);
        if (state->vanishAt) next = std::min(next, *state->vanishAt);
        // Jumps to the earliest of the limit, the next arrival and the vanishing. For a 50 ms wait
        // at 100 ms with an arrival at 120 ms and the device vanishing at 135 ms, that is 120 ms.
        state->clock.AdvanceTo(next);
        // The jump may have made a stall due, and bytes may fall due during it, so collecting
        // comes after.
        state->StallIfDue();
        state->Collect();
        if (!state->queue.empty()) return InputState::Ready;
        return state->Gone() ? InputState::Gone : InputState::Empty;
    }

    std::size_t InputCount() override
    {
        Lock lock(state->mutex);
        state->StallIfDue();
        state->Collect();
        return state->queue.size();
    }

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        Lock lock(state->mutex);
        state->StallIfDue();
        state->Collect();
        // The bytes stay queued, so WaitForInput still says Ready and InputCount still counts
        // them.
        if (state->deliverNothing) return 0;
        const std::size_t got = std::min(count, state->queue.size());
        std::copy_n(state->queue.begin(), got, buffer);
        state->queue.erase(state->queue.begin(), state->queue.begin() + static_cast<std::ptrdiff_t>(got));
        return got;
    }

private:
    // A gone device answers at once, as poll does; a caller that keeps waiting on it would spin for
    // ever in virtual time, so that is reported and time is let pass.
    InputState SpinGuard(std::chrono::milliseconds maxWait)
    {
        // Equality reports the failure once. The count is kept in the shared state and is not
        // reset, so it adds up over the device's lines.
        if (++state->idleGoneWaits == kSpinLimit) {
            ADD_FAILURE() << "the line is waited on again and again after the device has gone";
        }
        // From the limit on, waits use up their time, so a caller with a deadline in virtual time
        // can reach it.
        if (state->idleGoneWaits >= kSpinLimit) state->clock.Advance(maxWait);
        return InputState::Gone;
    }

    static constexpr std::size_t kSpinLimit = 10000;

    bool Refused(SetupStep step)
    {
        const std::optional<std::errc> error = state->Refusal(step);
        if (error) lastError = std::make_error_code(*error);
        return error.has_value();
    }

    WriteState Fail(std::errc error)
    {
        lastError = std::make_error_code(error);
        return WriteState::Failed;
    }

    std::shared_ptr<FakeDevice::State> state;
    std::error_code lastError;
};

}  // namespace

FakeDevice::FakeDevice(VirtualClock& clock) : state(std::make_shared<State>(clock)) {}

std::unique_ptr<SerialLine> FakeDevice::Connect()
{
    return std::make_unique<FakeLine>(state);
}

// Counts from the clock's present time and needs no open line; the bytes wait in the shared state.
void FakeDevice::Arrive(Clock::Duration after, Bytes bytes)
{
    Lock lock(state->mutex);
    state->scheduled.emplace(state->clock.Now() + after, std::move(bytes));
}

void FakeDevice::SetResponder(Responder responder)
{
    Lock lock(state->mutex);
    state->responder = std::move(responder);
}

void FakeDevice::Refuse(SetupStep step, std::errc error)
{
    Lock lock(state->mutex);
    state->refused[step] = error;
}

// Lasts for the rest of the device's life. A block already held is not affected and can still
// complete.
void FakeDevice::FailWrites(std::errc error)
{
    Lock lock(state->mutex);
    state->writeFailure = error;
}

// Affects later writes only; a block already pending keeps its release time.
void FakeDevice::HoldWrites(Clock::Duration duration)
{
    Lock lock(state->mutex);
    state->writeHold = duration;
}

void FakeDevice::DeliverNothing()
{
    Lock lock(state->mutex);
    state->deliverNothing = true;
}

void FakeDevice::Vanish(Clock::Duration after)
{
    Lock lock(state->mutex);
    state->vanishAt = state->clock.Now() + after;
}

void FakeDevice::PaceImmediates(Clock::Duration gap)
{
    Lock lock(state->mutex);
    state->immediateGap = gap;
}

// Holds one stall at a time: a second call replaces one that has not yet happened.
void FakeDevice::Stall(Clock::Duration after, Clock::Duration length)
{
    Lock lock(state->mutex);
    state->stallAt = state->clock.Now() + after;
    state->stallLength = length;
}

std::vector<SentBlock> FakeDevice::SentBlocks() const
{
    Lock lock(state->mutex);
    return state->sent;
}

// A held block is absent until WaitWriteDone has seen it through.
Bytes FakeDevice::Written() const
{
    Lock lock(state->mutex);
    Bytes bytes;
    for (const SentBlock& block : state->sent) {
        if (block.how != Sent::Immediate) bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.end());
    }
    return bytes;
}

std::size_t FakeDevice::ImmediateCount() const
{
    Lock lock(state->mutex);
    return static_cast<std::size_t>(std::count_if(state->sent.begin(), state->sent.end(),
                                                  [](const SentBlock& b) { return b.how == Sent::Immediate; }));
}

std::size_t FakeDevice::InputWaits() const
{
    Lock lock(state->mutex);
    return state->inputWaits;
}

std::size_t FakeDevice::Purges() const
{
    Lock lock(state->mutex);
    return state->purges;
}

bool FakeDevice::Connected() const
{
    Lock lock(state->mutex);
    return state->lines > 0;
}

bool FakeDevice::Dtr() const
{
    Lock lock(state->mutex);
    return state->dtr;
}

bool FakeDevice::Rts() const
{
    Lock lock(state->mutex);
    return state->rts;
}

std::uint32_t FakeDevice::Baud() const
{
    Lock lock(state->mutex);
    return state->baud;
}

}  // namespace velior::test
