// Win32 errors as the program judges them, and the user's words for a port that would not open.

#include "platform/system_error_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "link/open_failure_text.h"
#include "link/serial_port_ex.h"

namespace {

TEST(SystemErrorWin32, EachPortFailureComparesAsItsConditionAndGetsItsReason)
{
    struct Case {
        const char* name;
        DWORD code;
        std::errc condition;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no such port", ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory, "устройство не найдено."},
        {"held by another program", ERROR_ACCESS_DENIED, std::errc::device_or_resource_busy,
         "порт занят другой программой."},
        {"sharing", ERROR_SHARING_VIOLATION, std::errc::device_or_resource_busy, "порт занят другой программой."},
        {"unplugged", ERROR_DEVICE_NOT_CONNECTED, std::errc::no_such_device, "устройство не найдено."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::error_code error = velior::Win32Error(c.code);
        // The comparison goes through the error category's mapping, so several codes can share one
        // condition. Access denied counts as busy, because Windows gives it for a COM port that
        // another program holds.
        EXPECT_EQ(error, c.condition);
        // The wording is coarser than the conditions: a port that does not exist and a device that
        // was unplugged differ as conditions but read the same to the user.
        EXPECT_EQ(DescribeOpenFailure("COM3", PORT_CREATE_FAILED, error),
                  std::string("Не удалось открыть порт COM3: ") + c.reason);
    }
}

TEST(SystemErrorWin32, OtherErrorsCarryTheSystemsTextAsUtf8)
{
    const std::error_code error = velior::Win32Error(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(error, std::errc::invalid_argument);
    const std::string message = error.message();
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.back(), '.');  // the sentence is ended by the text that quotes it
    // With MB_ERR_INVALID_CHARS the conversion returns 0 on bytes that are not UTF-8. The null
    // buffer only asks for the length needed, so a positive result means the whole message is
    // valid.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, message.data(), static_cast<int>(message.size()),
                                  nullptr, 0) > 0,
              true)
        << message;
    const std::string text = DescribeOpenFailure("COM3", PORT_SET_STATE_FAILED, error);
    EXPECT_EQ(text, "Не удалось открыть порт COM3: не удалось настроить линию (" + message + ").");
    // Whatever the system has to say about this number, the message must not come back empty.
    EXPECT_EQ(velior::Win32Error(0xDEADu).message().empty(), false);
}

}  // namespace
