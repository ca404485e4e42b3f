/*
 * Turns the outcome of a failed port opening into user text, as a pure function of the port name,
 * the result code and the system error. DescribeOpenFailure resolves the name once more and wraps
 * the cause picked by Reason. OpenFailureHint shares the NoAccess test with Reason, so advice and
 * stated cause agree.
 */
#include "link/open_failure_text.h"

#include <optional>

#include "lang/fill.h"
#include "lang/translate.h"
#include "link/serial_port_ex.h"
#include "platform/port_names.h"

namespace {

bool NoAccess(int result, std::error_code error)
{
    return result == PORT_CREATE_FAILED &&
           (error == std::errc::permission_denied || error == std::errc::operation_not_permitted);
}

std::string Reason(int result, std::error_code error)
{
    // Error codes are sorted into causes only for a failed creation; the same code from a later
    // set-up step is just quoted in brackets.
    if (result != PORT_CREATE_FAILED) {
        if (error) return velior::Fill(velior::Tr("не удалось настроить линию (%1)."), {error.message()});
        return velior::Tr("не удалось настроить линию.");
    }
    if (error == std::errc::no_such_file_or_directory || error == std::errc::no_such_device ||
        error == std::errc::no_such_device_or_address) {
        return velior::Tr("устройство не найдено.");
    }
    if (NoAccess(result, error)) return velior::Tr("нет доступа к устройству.");
    if (error == std::errc::device_or_resource_busy) return velior::Tr("порт занят другой программой.");
    if (error == std::errc::inappropriate_io_control_operation) return velior::Tr("это устройство не последовательный порт.");
    return velior::Fill(velior::Tr("системная ошибка (%1)."), {error.message()});
}

}  // namespace

std::string DescribeOpenFailure(const std::string& portName, int result, std::error_code error)
{
    // An unresolved name ends the matter here: result and error then play no part in the text.
    const std::optional<std::string> device = velior::ResolvePortName(portName);
    if (!device) {
        return velior::Fill(
            velior::Tr("Не удалось открыть порт %1: такого последовательного порта нет, ни одно устройство ему не соответствует."),
            {portName});
    }
    // Both names appear only when they differ, so a name that resolves to itself isn't printed
    // twice.
    if (*device != portName) {
        return velior::Fill(velior::Tr("Не удалось открыть порт %1 (%2): %3"), {portName, *device, Reason(result, error)});
    }
    return velior::Fill(velior::Tr("Не удалось открыть порт %1: %2"), {portName, Reason(result, error)});
}

std::string OpenFailureHint(int result, std::error_code error)
{
    if (!NoAccess(result, error)) return {};
    return velior::Tr("Добавьте пользователя в группу dialout (например: sudo usermod -aG dialout $USER) и войдите в "
                      "систему заново.");
}
