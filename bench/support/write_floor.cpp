/*
 * Times exchanges with a register and works out from them the least time a write can take. The
 * medians from MeasureReplyTimes go into WriteFloor, which needs only the number of commands,
 * while WireTimeOfWrite counts the bytes of the command texts themselves and uses no measured
 * time.
 */
#include "write_floor.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "link/cash_register.h"
#include "platform/wire_time.h"
#include "write/writer_thread.h"

namespace velior::bench {
namespace {

constexpr int kReplySamples = 30;
constexpr std::uint32_t kBaudRate = 115200;

std::string Row(int row)
{
    std::string text = "W136;" + std::to_string(row) + ";";
    // Steps of 37 a row and 11 a column, wrapped at 256, keep neighbouring values different: row 1
    // starts 37, 48, 59, and row 7 starts at 259 % 256 = 3.
    for (int i = 0; i < 24; ++i) text += std::to_string((row * 37 + i * 11) % 256) + ";";
    return text;
}

Clock::Duration Median(std::vector<Clock::Duration> samples)
{
    // Only the middle element has to be in its place, so no full sort. Of 30 samples this takes
    // index 15, the upper of the two middle ones; samples must not be empty.
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

ReplyTimes MeasureReplyTimes(const std::string& devicePath)
{
    CCashRegister link;
    link.timer = std::make_unique<Deadline>(Clock::Steady());
    if (link.port.Open(devicePath, kBaudRate) != PORT_OPENED) std::abort();
    std::vector<Clock::Duration> wakeUps, commands;
    for (int i = 0; i < kReplySamples; ++i) {
        Bytes reply;
        auto start = std::chrono::steady_clock::now();
        link.WakeUp(velior::EcrNumber(), reply);
        wakeUps.push_back(std::chrono::steady_clock::now() - start);
        std::uint8_t status = 0;
        start = std::chrono::steady_clock::now();
        link.SendCommand(Row(i + 1), reply, status);
        commands.push_back(std::chrono::steady_clock::now() - start);
        if (!IsAnswer(reply)) std::abort();
    }
    link.SendEndSequence();
    link.port.Close();
    return {Median(wakeUps), Median(commands)};
}

Clock::Duration WriteFloor(std::size_t commands, int wakeUpMode, const ReplyTimes& replies)
{
    const auto n = static_cast<long>(commands);
    // Mode 0 pays for the wake-up n times, any other mode once, even when n is 0.
    return wakeUpMode == 0 ? n * (kWakeUpPause + kCommandPause + replies.wakeUp + replies.command)
                           : kWakeUpPause + replies.wakeUp + n * (kCommandPause + replies.command);
}

Clock::Duration WireTimeOfWrite(const std::vector<std::string>& commands, std::uint32_t baudRate)
{
    constexpr std::size_t kWakeUp = 4 + 6;
    constexpr std::size_t kAnswer = 1 + 5;
    std::size_t bytes = kWakeUp;
    for (const std::string& text : commands) bytes += text.size() + kFrameOverhead + kAnswer;
    return WireTimeOf(bytes, baudRate);
}

std::vector<std::string> LogoCommands(int count)
{
    std::vector<std::string> commands{"W5;1;1;199;;;;;;;"};
    // Rows count from 1 because the header is the first command: count 200 gives rows 1 to 199,
    // count 1 the header alone.
    for (int row = 1; row < count; ++row) commands.push_back(Row(row));
    return commands;
}

}  // namespace velior::bench
