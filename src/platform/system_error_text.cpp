/*
 * Turns an error code into a short Russian reason by looking it up in a fixed table of portable
 * conditions, with the bare number as the fallback for a code that matches no entry.
 */
#include "platform/system_error_text.h"

namespace velior {

std::string SystemErrorText(std::error_code error)
{
    struct Reason {
        std::errc code;
        const char* text;
    };
    static constexpr Reason kReasons[] = {
        {std::errc::no_such_file_or_directory, "нет такого файла или папки"},
        {std::errc::permission_denied, "нет прав доступа"},
        {std::errc::operation_not_permitted, "нет прав доступа"},
        {std::errc::file_exists, "файл с таким именем уже есть"},
        {std::errc::is_a_directory, "это папка"},
        {std::errc::not_a_directory, "часть пути не является папкой"},
        {std::errc::no_space_on_device, "на диске нет места"},
        {std::errc::read_only_file_system, "файловая система доступна только для чтения"},
        {std::errc::too_many_symbolic_link_levels, "в пути слишком много символических ссылок"},
        {std::errc::filename_too_long, "слишком длинное имя"},
        {std::errc::device_or_resource_busy, "устройство или файл заняты"},
        {std::errc::io_error, "ошибка ввода-вывода"},
        {std::errc::not_supported, "это не обычный файл"},
    };
    // The comparison goes through the error's category, so a Win32 code matches too when its
    // category maps it to the same std::errc. The number in the fallback is the category's own
    // value, not an errno on every platform.
    for (const Reason& reason : kReasons) {
        if (error == reason.code) return reason.text;
    }
    return "системная ошибка " + std::to_string(error.value());
}

}  // namespace velior
