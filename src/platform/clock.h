#pragma once
// Time for the link and the writer: the steady clock in the program, a virtual clock in tests,
// so that the 500 ms deadline and the 300 ms pacing are exercised without real waiting.

#include <chrono>

namespace velior {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    virtual void SleepFor(Duration duration) = 0;

    // The process's steady clock; lives for the whole run.
    static Clock& Steady();
};

// A one-shot deadline, the exchange's timer: armed at the start of an exchange; once passed it
// stays passed until armed again.
class Deadline {
public:
    explicit Deadline(Clock& clock) : clock(clock) {}

    void Arm(Clock::Duration duration) { due = clock.Now() + duration; }
    bool Passed() const { return clock.Now() >= due; }

private:
    Clock& clock;
    Clock::TimePoint due{};  // not armed: already passed
};

}  // namespace velior
