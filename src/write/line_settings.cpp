/*
 * Builds the write dialog's three lists once and converts between list positions and a
 * LineSettings. ChosenLine turns positions into values and PositionsOf turns values back into
 * positions. Both rely on entry order: a speed's position also indexes kLineSpeeds, and a number's
 * position is its value.
 */
#include "write/line_settings.h"

#include "platform/port_names.h"

namespace velior {
namespace {

// The sign is tested before the cast, since -1 as a size_t would be a huge position; -1 therefore
// gives list.initial.
std::size_t Chosen(const ChoiceList& list, int position)
{
    const bool inList = position >= 0 && static_cast<std::size_t>(position) < list.texts.size();
    return inList ? static_cast<std::size_t>(position) : list.initial;
}

int PositionOf(const ChoiceList& list, const std::string& text)
{
    for (std::size_t i = 0; i < list.texts.size(); ++i) {
        if (list.texts[i] == text) return static_cast<int>(i);
    }
    return static_cast<int>(list.initial);
}

}  // namespace

const ChoiceList& PortChoices()
{
    static const ChoiceList list = [] {
        ChoiceList ports;
        for (int n = kFirstComPort; n <= kLastComPort; ++n) ports.texts.push_back("COM" + std::to_string(n));
        return ports;
    }();
    return list;
}

const ChoiceList& SpeedChoices()
{
    static const ChoiceList list = [] {
        ChoiceList speeds;
        for (const std::uint32_t speed : kLineSpeeds) speeds.texts.push_back(std::to_string(speed));
        return speeds;
    }();
    return list;
}

const ChoiceList& EcrNumberChoices()
{
    static const ChoiceList list = [] {
        ChoiceList numbers;
        for (int n = 0; n < EcrNumber::kCount; ++n) numbers.texts.push_back(EcrNumber::OfValue(n)->Text());
        // The entries run from value 0 upwards, so the default number's value is also its
        // position.
        numbers.initial = static_cast<std::size_t>(EcrNumber().Value());
        return numbers;
    }();
    return list;
}

LineSettings ChosenLine(int port, int speed, int number)
{
    LineSettings line;
    line.port = PortChoices().texts[Chosen(PortChoices(), port)];
    line.speed = kLineSpeeds[Chosen(SpeedChoices(), speed)];
    line.ecr = *EcrNumber::OfValue(static_cast<int>(Chosen(EcrNumberChoices(), number)));
    return line;
}

ChoicePositions PositionsOf(const LineSettings& line)
{
    // The texts compared must be spelled as the lists spell them, hence std::to_string and Text()
    // here too.
    return {PositionOf(PortChoices(), line.port), PositionOf(SpeedChoices(), std::to_string(line.speed)),
            PositionOf(EcrNumberChoices(), line.ecr.Text())};
}

}  // namespace velior
