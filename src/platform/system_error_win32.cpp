/*
 * Wraps Win32 error numbers in std::error_code through one category object. That category supplies
 * the message, looked up in the program's current language first, and the std::errc condition that
 * lets portable code compare the error without knowing Windows numbers. The number itself is kept
 * unchanged, so a message or a comparison can be worked out long after the failing call.
 */
#include "platform/system_error_win32.h"

#include <windows.h>

#include <string>

#include "lang/fill.h"
#include "lang/translate.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

// The system's language of the texts the program speaks.
WORD SystemLanguageId(Language language)
{
    switch (language) {
        case Language::UKRAINIAN:
            return LANG_UKRAINIAN;
        case Language::ENGLISH:
            return LANG_ENGLISH;
        case Language::RUSSIAN:
            break;
    }
    // Reached for Russian and for a value outside the enumerators.
    return LANG_RUSSIAN;
}

// The system's text in the language given, empty when it has none in that language.
std::wstring SystemText(DWORD code, DWORD language)
{
    // Stays null when FormatMessageW fails; the length is then 0, the text comes out empty and
    // LocalFree accepts the null.
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call store a pointer to its own buffer, hence the
    // address of buffer cast to wchar_t*. Inserts are ignored because no arguments are passed for
    // placeholders such as %1.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer, length);
    LocalFree(buffer);
    // System messages end in a full stop and a line break; without them the text fits inside a
    // longer message: "Access is denied.\r\n" becomes "Access is denied".
    while (!text.empty() &&
           (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.' || text.back() == L' ')) {
        text.pop_back();
    }
    return text;
}

class Win32ErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "win32"; }

    std::string message(int code) const override
    {
        // Undoes the cast in Win32Error, so codes above INT_MAX are looked up and printed as
        // unsigned.
        const DWORD value = static_cast<DWORD>(code);
        std::wstring text = SystemText(value, MAKELANGID(SystemLanguageId(CurrentLanguage()), SUBLANG_DEFAULT));
        // Language 0 leaves the choice to the system's own search order, for a Windows without the
        // wanted language.
        if (text.empty()) text = SystemText(value, 0);
        if (text.empty()) return Fill(Tr("ошибка Windows %1"), {std::to_string(value)});
        return Utf8FromWide(text);
    }

    // Used by the standard library when a code is compared with a std::errc. Several Win32 codes
    // may share one condition, so the comparison loses detail that value() still has.
    std::error_condition default_error_condition(int code) const noexcept override
    {
        switch (static_cast<DWORD>(code)) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
                return std::errc::no_such_file_or_directory;
            case ERROR_DEV_NOT_EXIST:
            case ERROR_DEVICE_NOT_CONNECTED:
            case ERROR_DEVICE_REMOVED:
                return std::errc::no_such_device;
            case ERROR_ACCESS_DENIED:
            case ERROR_SHARING_VIOLATION:
            case ERROR_BUSY:
                return std::errc::device_or_resource_busy;
            case ERROR_NOT_SUPPORTED:
            case ERROR_INVALID_FUNCTION:
                return std::errc::not_supported;
            case ERROR_INVALID_PARAMETER:
                return std::errc::invalid_argument;
            case ERROR_NOT_ENOUGH_MEMORY:
            case ERROR_OUTOFMEMORY:
                return std::errc::not_enough_memory;
            case ERROR_OPERATION_ABORTED:
                return std::errc::operation_canceled;
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                return std::errc::file_exists;
            case ERROR_IO_DEVICE:
            case ERROR_GEN_FAILURE:
                return std::errc::io_error;
            default:
                // A condition in this category equals no std::errc, so an unlisted code matches
                // only its own number here.
                return {code, *this};
        }
    }
};

}  // namespace

const std::error_category& Win32Category()
{
    // Categories compare by address, so all codes must refer to this single object.
    static const Win32ErrorCategory category;
    return category;
}

std::error_code Win32Error(unsigned long code)
{
    return {static_cast<int>(code), Win32Category()};
}

// Call it straight after the failing function, since another Win32 call in between may replace the
// thread's last error.
std::error_code LastWin32Error()
{
    return Win32Error(GetLastError());
}

}  // namespace velior
