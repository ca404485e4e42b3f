#include "link/open_failure_text.h"

#include <optional>

#include "link/serial_port_ex.h"
#include "platform/port_holder.h"
#include "platform/port_names.h"

namespace {

bool NoAccess(int result, std::error_code error)
{
    return result == PORT_CREATE_FAILED &&
           (error == std::errc::permission_denied || error == std::errc::operation_not_permitted);
}

std::string Reason(const std::string& device, int result, std::error_code error)
{
    if (result != PORT_CREATE_FAILED) {
        std::string text = "не удалось настроить линию";
        if (error) text += " (" + error.message() + ")";
        return text + ".";
    }
    if (error == std::errc::no_such_file_or_directory || error == std::errc::no_such_device ||
        error == std::errc::no_such_device_or_address) {
        return "устройство не найдено.";
    }
    if (NoAccess(result, error)) return "нет доступа к устройству.";
    if (error == std::errc::device_or_resource_busy) {
        const std::string holders = velior::PortHolders(device);
        return holders.empty() ? "порт занят другой программой." : "порт занят: его держит " + holders + ".";
    }
    if (error == std::errc::inappropriate_io_control_operation) return "это устройство не последовательный порт.";
    return "системная ошибка (" + error.message() + ").";
}

}  // namespace

std::string DescribeOpenFailure(const std::string& portName, int result, std::error_code error)
{
    std::string text = "Не удалось открыть порт " + portName;
    const std::optional<std::string> device = velior::ResolvePortName(portName);
    if (!device) return text + ": такого последовательного порта нет, ни одно устройство ему не соответствует.";
    if (*device != portName) text += " (" + *device + ")";
    return text + ": " + Reason(*device, result, error);
}

std::string OpenFailureHint(int result, std::error_code error)
{
    if (!NoAccess(result, error)) return {};
    return "Добавьте пользователя в группу dialout (например: sudo usermod -aG dialout $USER) и войдите в систему "
           "заново.";
}
