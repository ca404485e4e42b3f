#pragma once
// What the Win32 windows stand on; tests replace the parts they control. Each must outlive the
// windows.

#include <chrono>

#include "platform/clock.h"
#include "win32/logo_view.h"
#include "win32/prompts.h"
#include "write/write_session.h"

namespace velior::win32 {

struct WindowServices {
    Prompts* prompts = &Prompts::Standard();
    DecodeFile decode = DecodePicture;  // the system's decoders (WIC)
    Clock* clock = &Clock::Steady();  // the writer's
    WakeUpFlag* wakeUpFlag = &WakeUpFlag::Process();
    std::chrono::milliseconds writeTimeout = kAnswerTimeout;
};

}  // namespace velior::win32
