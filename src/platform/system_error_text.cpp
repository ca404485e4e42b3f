/*
 * Turns an error code into a short reason by trying a fixed table of std::errc conditions in order
 * and translating the first match. A code that matches no row is reported by its number.
 */
#include "platform/system_error_text.h"

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {

std::string SystemErrorText(std::error_code error)
{
    struct Reason {
        std::errc code;
        const char* text;
    };
    // The rows hold source texts, and Tr is applied to the matched one on each call. Two
    // conditions may share a text, as the two permission rows do.
    static constexpr Reason kReasons[] = {
        {std::errc::no_such_file_or_directory, N_("нет такого файла или папки")},
        {std::errc::permission_denied, N_("нет прав доступа")},
        {std::errc::operation_not_permitted, N_("нет прав доступа")},
        {std::errc::file_exists, N_("файл с таким именем уже есть")},
        {std::errc::is_a_directory, N_("это папка")},
        {std::errc::not_a_directory, N_("часть пути не является папкой")},
        {std::errc::no_space_on_device, N_("на диске нет места")},
        {std::errc::read_only_file_system, N_("файловая система доступна только для чтения")},
        {std::errc::too_many_symbolic_link_levels, N_("в пути слишком много символических ссылок")},
        {std::errc::filename_too_long, N_("слишком длинное имя")},
        {std::errc::device_or_resource_busy, N_("устройство или файл заняты")},
        {std::errc::io_error, N_("ошибка ввода-вывода")},
        {std::errc::not_supported, N_("это не обычный файл")},
    };
    for (const Reason& reason : kReasons) {
        // Compares through the code's category, so a Win32 code matches by the condition it maps
        // to: ERROR_SHARING_VIOLATION finds the device_or_resource_busy row.
        if (error == reason.code) return Tr(reason.text);
    }
    // The number is the code's own value, not its condition's: ERROR_INVALID_PARAMETER (87) maps
    // to invalid_argument, which has no row, and is shown as 87.
    return Fill(Tr("системная ошибка %1"), {std::to_string(error.value())});
}

}  // namespace velior
