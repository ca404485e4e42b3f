// The Windows console: Russian text written as UTF-8 reaches a console as the right characters,
// even when a flush cuts a character in two, and Ctrl+C or Ctrl+Break become stop requests instead
// of ending the process. Run with a terminal as standard output (under Wine: Wine's console on a
// pseudo-terminal).

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/console.h"
#include "platform/stop_requests.h"
#include "platform/text_win32.h"
#include "support/wine_version.h"

namespace velior {
namespace {

std::wstring ScreenText(HANDLE screen, COORD from, DWORD length)
{
    std::wstring text(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), length, from, &read);
    text.resize(read);
    return text;
}

TEST(ConsoleWin32, RussianTextReachesTheConsoleWhole)
{
    std::fflush(stdout);
    PrepareConsole(0, nullptr);
    if (!IsTerminal(stdout)) GTEST_SKIP() << "standard output is no console here";
    const HANDLE screen = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO before{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before));

    const std::string text = "Запись логотипа: ЭККА № 01";
    // The first flush cuts "с" in two: its first byte is the 7th.
    std::cout << text.substr(0, 7) << std::flush << text.substr(7) << std::flush;

    const std::wstring expected = WideFromUtf8(text);
    CONSOLE_SCREEN_BUFFER_INFO after{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &after));
    const COORD start{static_cast<SHORT>(after.dwCursorPosition.X - static_cast<SHORT>(expected.size())),
                      after.dwCursorPosition.Y};
    EXPECT_EQ(ScreenText(screen, start, static_cast<DWORD>(expected.size())), expected);
    std::cout << std::endl;
}

TEST(ConsoleWin32, CtrlCAndCtrlBreakAreRequestsToStop)
{
    if (GetConsoleWindow() == nullptr && !IsTerminal(stdout)) AllocConsole();
    StopRequests stop;
    for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
        SCOPED_TRACE(event == CTRL_C_EVENT ? "Ctrl+C" : "Ctrl+Break");
        EXPECT_FALSE(stop.Arrived());
        if (!GenerateConsoleCtrlEvent(event, 0)) {
            if (test::WineVersion())
                GTEST_SKIP() << "Wine's GenerateConsoleCtrlEvent does not reach the handlers (error " << GetLastError()
                             << ")";
            FAIL() << "GenerateConsoleCtrlEvent: error " << GetLastError();
        }
        bool arrived = false;
        for (int wait = 0; wait < 200 && !arrived; ++wait) {
            arrived = stop.Arrived();
            if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(arrived);
        EXPECT_FALSE(stop.Arrived());  // one request is taken once
    }
}

}  // namespace
}  // namespace velior
