// The user's words for a port that would not open.

#include "link/open_failure_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "link/serial_port_ex.h"

namespace {

// Each row's result and error go to both functions: the text must open with the port as the user
// typed it and hold every listed word, while the hint must match exactly.
TEST(OpenFailureText, NamesThePortTheDeviceAndTheReason)
{
    // The rows for COM98 expect this device path in brackets, so the variable must be set before
    // the first call; COM0 gets none and has to read differently for the same error code.
    ASSERT_EQ(setenv("VELIOR_COM98", "/dev/ttyVELIOR98", 1), 0);
    struct Case {
        const char* name;
        std::string port;
        int result;
        std::errc error;
        std::vector<std::string> words;
        std::string hint;  // apart from the text, never in it
    };
    const std::vector<Case> cases = {
        {"no such device",
         "COM98",
         PORT_CREATE_FAILED,
         std::errc::no_such_file_or_directory,
         {"COM98 (/dev/ttyVELIOR98)", "устройство не найдено"},
         ""},
        {"no access",
         "/dev/ttyUSB0",
         PORT_CREATE_FAILED,
         std::errc::permission_denied,
         {"/dev/ttyUSB0:", "нет доступа"},
         "Добавьте пользователя в группу dialout (например: sudo usermod -aG dialout $USER) и войдите в систему "
         "заново."},
        {"busy", "/dev/ttyUSB0", PORT_CREATE_FAILED, std::errc::device_or_resource_busy, {"занят другой программой"}, ""},
        {"set-up failed",
         "COM98",
         PORT_SET_STATE_FAILED,
         std::errc::invalid_argument,
         {"COM98 (/dev/ttyVELIOR98)", "не удалось настроить линию"},
         ""},
        {"name without a device",
         "COM0",
         PORT_CREATE_FAILED,
         std::errc::no_such_file_or_directory,
         {"COM0:", "такого последовательного порта нет"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = DescribeOpenFailure(c.port, c.result, std::make_error_code(c.error));
        // Searching backwards from position 0 can only match at the very start, so 0 means the
        // text begins with these words and npos means it does not.
        EXPECT_EQ(text.rfind("Не удалось открыть порт " + c.port, 0), 0u) << text;
        for (const std::string& word : c.words) EXPECT_NE(text.find(word), std::string::npos) << text;
        EXPECT_EQ(OpenFailureHint(c.result, std::make_error_code(c.error)), c.hint);
        EXPECT_EQ(text.find("dialout"), std::string::npos) << text;
    }
    // A failed EXPECT does not leave the test, so the variable is removed even after a bad row and
    // later tests in the process do not see it.
    unsetenv("VELIOR_COM98");
}

}  // namespace
