#pragma once
// One open serial device, the ground the register link stands on. The link's Open maps its set-up
// steps onto these operations and the exchange moves all its bytes through them. All operations
// return at once except the waits, which last at most the time they are given.
// Implementations: serial_posix.cpp (termios); tests drive the link through a scripted fake line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace velior {

// What a wait for received data found.
enum class InputState {
    Ready,  // bytes wait in the input queue
    Empty,  // nothing arrived within the wait
    Gone,   // the device vanished or hung up: nothing will ever arrive
};

// How a write ended when it was started.
enum class WriteStart {
    Done,     // every byte handed to the driver
    Pending,  // part of it still waits for room in the output queue
    Failed,
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Set-up steps. Each returns false on failure and keeps the system's error in LastError().
    virtual bool Purge() = 0;       // drop pending output and discard both queues
    virtual bool ClearBreak() = 0;
    virtual bool ReadSettings() = 0;  // the line's current settings into a working copy
    virtual bool ApplySettings(std::uint32_t baudRate) = 0;  // that copy as raw 8N1 at baudRate
    virtual bool SetDtr(bool on) = 0;  // a device without modem lines counts as success
    virtual bool SetRts(bool on) = 0;
    virtual std::error_code LastError() const = 0;

    // Traffic.
    virtual WriteStart StartWrite(const std::uint8_t* data, std::size_t count) = 0;
    // Waits at most maxWait for a pending write to go out; true once all of it has.
    virtual bool WaitWriteDone(std::chrono::milliseconds maxWait) = 0;
    // Sends one byte at once when nothing is queued for output, else skips it; never blocks.
    virtual void TransmitImmediate(std::uint8_t byte) = 0;
    virtual InputState WaitForInput(std::chrono::milliseconds maxWait) = 0;
    virtual std::size_t InputCount() = 0;  // bytes waiting in the input queue; 0 on error
    // Reads at most count waiting bytes; 0 when none came (empty queue, error or hang-up).
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
};

// Opens the device at path for this process's exclusive use, non-blocking and without making it
// the controlling terminal. Null when it cannot, with the system's reason in error.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, std::error_code& error);

}  // namespace velior
