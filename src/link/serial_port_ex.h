#pragma once
// CSerialPortEx: opens a serial port by name at a given speed, puts the line into the state the
// register expects (raw 8N1, DTR on, RTS off, both queues empty, no break) and closes it again.
// It has no reading or writing of its own: the exchange works on its line directly.
// The port owns its line: Close, a new Open and the destructor release the device.
// Used by one thread at a time (opened by the write session, closed by the writer), without a lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "platform/serial_line.h"

namespace velior {
inline constexpr std::size_t kQueueSize = 1600;  // bytes, input and output, where the driver takes a size
}  // namespace velior

enum PortResult : int {
    PORT_CLOSED = 0,
    PORT_OPENED = 1,
    PORT_CREATE_FAILED = 2,
    PORT_PURGE_FAILED = 3,
    PORT_CLEAR_BREAK_FAILED = 4,
    PORT_GET_STATE_FAILED = 5,
    PORT_SET_STATE_FAILED = 6,
    PORT_SET_DTR_FAILED = 7,
    PORT_SETUP_FAILED = 8,
    PORT_EVENT_FAILED = 9,
    PORT_NOT_OPEN = 11,
};

class CSerialPortEx {
public:
    CSerialPortEx() = default;
    CSerialPortEx(const CSerialPortEx&) = delete;
    CSerialPortEx& operator=(const CSerialPortEx&) = delete;
    virtual ~CSerialPortEx();

    // name: COM1 to COM99 (resolved to a device, see port_names.h) or a device path; baudRate in bits
    // per second. Returns PORT_OPENED or the failing step's PORT_..._FAILED; the object is then
    // closed. A name that resolves to no device gives PORT_CREATE_FAILED with ENOENT. A port that
    // is still open is closed first.
    int Open(const std::string& name, std::uint32_t baudRate);
    // The same set-up on a line that is already open (a fake line in tests). Takes the line.
    int Open(std::unique_ptr<velior::SerialLine> line, const std::string& name, std::uint32_t baudRate);
    // PORT_CLOSED after closing an open port, PORT_NOT_OPEN when it was not open.
    int Close();

    bool IsOpen() const { return handle != nullptr; }
    velior::SerialLine* Line() const { return handle.get(); }
    // The system error of the step that made the last Open fail; empty after a success.
    std::error_code LastError() const { return lastError; }

    std::uint32_t baudRate = 0;  // as opened; 0 when closed
    std::string portName;        // as opened; empty when closed

private:
    std::unique_ptr<velior::SerialLine> handle;  // the open line; null when closed
    std::error_code lastError;
};
