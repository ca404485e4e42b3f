#pragma once
// One open serial device, the ground the register link stands on. The link's Open maps its set-up
// steps onto these operations and the exchange moves all its bytes through them. All operations
// return at once except the waits, which last at most the time they are given.
// Implementations: serial_posix.cpp (termios), serial_win32.cpp (Win32 overlapped I/O); tests drive
// the link through a scripted fake line.
// A line is used by one thread at a time; destroying it releases the device.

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

// Where a write stands.
enum class WriteState {
    Done,     // every byte handed to the driver
    Pending,  // part of it still waits for room in the output queue
    Failed,   // it cannot go out (error, or the device vanished)
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Set-up steps. Each returns false on failure and keeps the system's error in LastError().
    virtual bool Purge() = 0;  // drop a pending write and discard both queues
    virtual bool ClearBreak() = 0;
    virtual bool ReadSettings() = 0;  // the line's current settings into a working copy
    // That copy as raw 8N1 at baudRate (bits per second), no software or hardware flow control.
    virtual bool ApplySettings(std::uint32_t baudRate) = 0;
    virtual bool SetDtr(bool on) = 0;  // a device without modem lines counts as success
    virtual bool SetRts(bool on) = 0;
    // Sizes of the driver's input and output queues, in bytes, where the driver lets them be chosen.
    virtual bool SetQueueSizes(std::size_t input, std::size_t output) = 0;
    virtual std::error_code LastError() const = 0;

    // Traffic.
    // Drops whatever waits in the input queue; pending and queued output stay. False on failure.
    virtual bool DiscardInput() = 0;
    // Starts writing count bytes; one write at a time (Failed while another is still pending).
    virtual WriteState StartWrite(const std::uint8_t* data, std::size_t count) = 0;
    // Waits at most maxWait for a pending write to go on; Done once all of it has been handed over.
    virtual WriteState WaitWriteDone(std::chrono::milliseconds maxWait) = 0;
    // Sends one byte at once when nothing is queued for output or still on the wire (wire_time.h)
    // and no write is pending, else skips it; never blocks. So at most one such byte is on its way.
    // True when the byte went out, false when it was skipped.
    virtual bool TransmitImmediate(std::uint8_t byte) = 0;
    // Sends count bytes in order behind whatever is queued and waits, at most maxWait, until they
    // have left the output queue and their time on the wire has passed, so that closing the line
    // right after cannot discard them.
    // False when they could not be written or had not gone out in time.
    virtual bool WriteAndDrain(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds maxWait) = 0;
    virtual InputState WaitForInput(std::chrono::milliseconds maxWait) = 0;
    virtual std::size_t InputCount() = 0;  // bytes waiting in the input queue; 0 on error
    // Reads at most count waiting bytes; 0 when none came (empty queue, error or hang-up).
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
};

// Opens the device at path (as ResolvePortName gives it) for this process's exclusive use,
// non-blocking and without making it the controlling terminal. Null when it cannot, with the
// system's reason in error: a device in use elsewhere compares equal to
// std::errc::device_or_resource_busy, a file that is no serial device to
// std::errc::inappropriate_io_control_operation (ENOTTY).
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, std::error_code& error);

}  // namespace velior
