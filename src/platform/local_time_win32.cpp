#include "platform/local_time.h"

namespace velior {

std::tm LocalTime(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_s(&local, &seconds);  // std::localtime shares one buffer between threads
    return local;
}

}  // namespace velior
