/*
 * Takes a serial line from a port name to a configured state in two stages: one Open resolves the
 * name and opens the device, then passes the line to the other, which does the set-up. Whether
 * handle is null is what tells open from closed. The name and speed are recorded after the last
 * step, so a failed set-up leaves neither.
 */
#include "link/serial_port_ex.h"

#include "platform/port_names.h"

CSerialPortEx::~CSerialPortEx() = default;

int CSerialPortEx::Open(const std::string& name, std::uint32_t baud)
{
    // Done before resolving, so the old device is released even when the new name leads nowhere.
    Close();
    lastError.clear();
    const std::optional<std::string> device = velior::ResolvePortName(name);
    if (!device) {
        lastError = std::make_error_code(std::errc::no_such_file_or_directory);
        return PORT_CREATE_FAILED;
    }
    std::error_code error;
    std::unique_ptr<velior::SerialLine> line = velior::OpenSerialLine(*device, error);
    if (!line) {
        lastError = error;
        return PORT_CREATE_FAILED;
    }
    return Open(std::move(line), name, baud);
}

int CSerialPortEx::Open(std::unique_ptr<velior::SerialLine> line, const std::string& name, std::uint32_t baud)
{
    Close();
    lastError.clear();
    if (!line) {
        lastError = std::make_error_code(std::errc::bad_file_descriptor);
        return PORT_CREATE_FAILED;
    }
    handle = std::move(line);
    const auto fail = [this](int result) {
        // Read before Close, which destroys the line that holds the error.
        lastError = handle->LastError();
        Close();
        return result;
    };
    if (!handle->Purge()) return fail(PORT_PURGE_FAILED);
    if (!handle->ClearBreak()) return fail(PORT_CLEAR_BREAK_FAILED);
    if (!handle->ReadSettings()) return fail(PORT_GET_STATE_FAILED);
    if (!handle->ApplySettings(baud)) return fail(PORT_SET_STATE_FAILED);
    // DTR is lowered for a moment before it is raised; only the raising has to succeed.
    handle->SetDtr(false);
    handle->SetRts(false);
    if (!handle->SetDtr(true)) return fail(PORT_SET_DTR_FAILED);
    if (!handle->SetQueueSizes(velior::kQueueSize, velior::kQueueSize)) return fail(PORT_SETUP_FAILED);
    portName = name;
    baudRate = baud;
    return PORT_OPENED;
}

int CSerialPortEx::Close()
{
    if (!handle) return PORT_NOT_OPEN;
    // Neither result is checked, so the line is released even when these steps fail.
    handle->Purge();
    handle->ClearBreak();
    portName.clear();
    baudRate = 0;
    handle.reset();
    return PORT_CLOSED;
}
