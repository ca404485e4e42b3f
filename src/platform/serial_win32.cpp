// SerialLine on a Windows COM port. All I/O is overlapped, so that no call blocks beyond the wait
// it is given: reads return at once with what is waiting (read interval time-out MAXDWORD), a wait
// for input is a WaitCommEvent(EV_RXCHAR) kept pending from one wait to the next, and a write that
// the driver cannot take at once stays pending until WaitWriteDone sees it through.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/serial_line.h"
#include "platform/system_error_win32.h"
#include "platform/text_win32.h"
#include "platform/wire_time.h"

namespace velior {
namespace {

constexpr std::chrono::milliseconds kDrainPoll{1};
// A read of bytes already waiting completes at once; this only bounds a driver that holds it.
constexpr DWORD kReadWaitMillis = 50;
constexpr LONGLONG kTimerUnitsPerMillisecond = 10'000;  // a waitable timer counts in 100 ns

DWORD WaitMillis(std::chrono::milliseconds wait)
{
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INFINITE - 1));
}

// Devices without modem lines or break (virtual ports) refuse those requests with one of these.
bool NotSupported(DWORD error)
{
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// What a port whose device was unplugged or hung up answers from then on.
bool DeviceGone(DWORD error)
{
    switch (error) {
        case ERROR_DEVICE_REMOVED:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_BAD_COMMAND:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_NOT_READY:
        case ERROR_INVALID_HANDLE:
        case ERROR_BROKEN_PIPE:
            return true;
        default:
            return false;
    }
}

// The name CreateFileW takes: COM names in the device namespace (COM10 and up need it), device
// paths as they are.
std::wstring DevicePath(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    return wide.rfind(L"\\\\", 0) == 0 ? wide : L"\\\\.\\" + wide;
}

// A handle closed with the object that holds it.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle(handle) {}
    ~OwnedHandle()
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle; }
    explicit operator bool() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

HANDLE ManualResetEvent()
{
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

class Win32SerialLine final : public SerialLine {
public:
    explicit Win32SerialLine(HANDLE port)
        : port(port),
          writeEvent(ManualResetEvent()),
          readEvent(ManualResetEvent()),
          waitEvent(ManualResetEvent()),
          drainTimer(CreateWaitableTimerW(nullptr, TRUE, nullptr))
    {
    }

    ~Win32SerialLine() override
    {
        // A pending WaitCommEvent ends when the mask is cleared. Cancelling alone does not always
        // reach it: Wine waits in a thread of its own, and closing then hung. CancelIoEx reaches
        // I/O started on any thread. The records must not be freed before the driver is done.
        SetCommMask(port.get(), 0);
        CancelIoEx(port.get(), nullptr);
        if (waitPending) Collect(waitRecord);
        if (writePending) Collect(writeRecord);
    }

    // The rest of opening: I/O events, reads that return at once, and the event waits look for.
    bool Prepare()
    {
        if (!writeEvent || !readEvent || !waitEvent || !drainTimer) return Fail();
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;  // with both read totals 0: return what is waiting
        if (!SetCommTimeouts(port.get(), &timeouts)) return Fail();
        return SetCommMask(port.get(), EV_RXCHAR) || Fail();
    }

    bool Purge() override
    {
        // Output is aborted and cleared only while a write is pending or bytes are still queued:
        // Wine does either by taking back what the far end of a pseudo-terminal has not read yet,
        // the end sequence right before the port closes among it. With nothing pending or queued
        // there is nothing to clear anyway.
        COMSTAT status{};
        const bool outputQueued = !Status(status) || status.cbOutQue > 0;
        const DWORD flags =
            PURGE_RXABORT | PURGE_RXCLEAR | (writePending ? PURGE_TXABORT : 0) | (outputQueued ? PURGE_TXCLEAR : 0);
        const bool purged = PurgeComm(port.get(), flags) != 0;
        const DWORD error = GetLastError();
        if (writePending) {
            Collect(writeRecord);  // the aborted write ends; its bytes are dropped
            writePending = false;
            pending.clear();
        }
        if (purged) return true;
        lastError = Win32Error(error);
        return false;
    }

    bool DiscardInput() override { return PurgeComm(port.get(), PURGE_RXCLEAR) || Fail(); }

    bool ClearBreak() override { return ClearCommBreak(port.get()) || NotSupported(GetLastError()) || Fail(); }

    bool ReadSettings() override
    {
        settings = DCB{};
        settings.DCBlength = sizeof settings;
        haveSettings = GetCommState(port.get(), &settings) != 0;
        return haveSettings || Fail();
    }

    bool ApplySettings(std::uint32_t baudRate) override
    {
        if (baudRate == 0) {
            lastError = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        if (!haveSettings && !ReadSettings()) return false;
        DCB wanted = settings;
        wanted.BaudRate = baudRate;
        wanted.ByteSize = 8;
        wanted.Parity = NOPARITY;
        wanted.StopBits = ONESTOPBIT;
        wanted.fBinary = TRUE;
        wanted.fParity = FALSE;
        wanted.fDtrControl = DTR_CONTROL_ENABLE;
        wanted.fRtsControl = RTS_CONTROL_DISABLE;
        // Nothing that would make the driver alter, swallow, hold or answer bytes on its own: the
        // wake-up and end sequences are DC1 and DC3, XON and XOFF to a line with software flow
        // control; check bytes may be 0, which fNull would drop; fAbortOnError would stop every
        // read and write after a line error until it is cleared; hardware flow control would
        // drive RTS, which must stay off.
        wanted.fOutxCtsFlow = FALSE;
        wanted.fOutxDsrFlow = FALSE;
        wanted.fDsrSensitivity = FALSE;
        wanted.fTXContinueOnXoff = TRUE;
        wanted.fOutX = FALSE;
        wanted.fInX = FALSE;
        wanted.fErrorChar = FALSE;
        wanted.fNull = FALSE;
        wanted.fAbortOnError = FALSE;
        if (!SetCommState(port.get(), &wanted)) return Fail();
        wire.SetSpeed(baudRate);
        return true;
    }

    bool SetDtr(bool on) override { return Escape(on ? SETDTR : CLRDTR); }
    bool SetRts(bool on) override { return Escape(on ? SETRTS : CLRRTS); }

    bool SetQueueSizes(std::size_t input, std::size_t output) override
    {
        return SetupComm(port.get(), static_cast<DWORD>(input), static_cast<DWORD>(output)) || Fail();
    }

    std::error_code LastError() const override { return lastError; }

    WriteState StartWrite(const std::uint8_t* data, std::size_t count) override
    {
        if (writePending) {
            lastError = std::make_error_code(std::errc::device_or_resource_busy);
            return WriteState::Failed;
        }
        if (count == 0) return WriteState::Done;
        pending.assign(data, data + count);  // the driver reads it until the write completes
        writeRecord = OVERLAPPED{};
        writeRecord.hEvent = writeEvent.get();
        DWORD written = 0;
        if (WriteFile(port.get(), pending.data(), static_cast<DWORD>(pending.size()), &written, &writeRecord)) {
            wire.Sent(written);
            return Written(written);
        }
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            // Counted from now, when the driver has the bytes, not from the write's completion.
            wire.Sent(count);
            writePending = true;
            return WriteState::Pending;
        }
        return WriteFailed(error);
    }

    WriteState WaitWriteDone(std::chrono::milliseconds maxWait) override
    {
        if (!writePending) return WriteState::Done;
        if (WaitForSingleObject(writeEvent.get(), WaitMillis(maxWait)) != WAIT_OBJECT_0) return WriteState::Pending;
        return FinishWrite();
    }

    bool TransmitImmediate(std::uint8_t byte) override
    {
        if (writePending || gone || !wire.Free()) return false;
        COMSTAT status{};
        if (!Status(status) || status.cbOutQue != 0) return false;
        // A byte that cannot go now is skipped.
        if (!TransmitCommChar(port.get(), static_cast<char>(byte))) return false;
        wire.Sent(1);
        return true;
    }

    bool WriteAndDrain(const std::uint8_t* data, std::size_t count, std::chrono::milliseconds maxWait) override
    {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(maxWait.count()) * kTimerUnitsPerMillisecond;  // relative
        if (!SetWaitableTimer(drainTimer.get(), &due, 0, nullptr, nullptr, FALSE)) return Fail();
        WriteState state = StartWrite(data, count);
        if (state == WriteState::Pending) {
            const HANDLE either[] = {writeEvent.get(), drainTimer.get()};
            if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) return false;
            state = FinishWrite();
        }
        if (state == WriteState::Failed) return false;
        // FlushFileBuffers has no time limit, so watch the driver's queue empty instead; then let the
        // bytes' time on the wire pass, within maxWait. Once the driver has them they have left us,
        // so a wait cut short by the limit does not undo that.
        for (;;) {
            COMSTAT status{};
            if (!Status(status)) return Fail();
            if (status.cbOutQue == 0) break;
            if (WaitForSingleObject(drainTimer.get(), WaitMillis(kDrainPoll)) == WAIT_OBJECT_0) return false;
        }
        const auto wireLeft = std::chrono::ceil<std::chrono::milliseconds>(wire.Left());
        if (wireLeft.count() > 0) WaitForSingleObject(drainTimer.get(), WaitMillis(wireLeft));
        return true;
    }

    InputState WaitForInput(std::chrono::milliseconds maxWait) override
    {
        if (gone) return InputState::Gone;
        if (!waitPending) {
            if (InputCount() > 0) return InputState::Ready;
            if (gone) return InputState::Gone;
            if (!eventWaits || !StartInputWait()) {
                // A driver that refuses or cancels event waits gets plain waits of the same length,
                // so that waiting does not turn into a loop that keeps a core busy.
                if (gone) return InputState::Gone;
                Sleep(WaitMillis(maxWait));
                return InputCount() > 0 ? InputState::Ready : InputState::Empty;
            }
            if (!waitPending) return InputCount() > 0 ? InputState::Ready : InputState::Empty;
        }
        if (WaitForSingleObject(waitEvent.get(), WaitMillis(maxWait)) == WAIT_OBJECT_0) {
            DWORD ignored = 0;
            const bool done = GetOverlappedResult(port.get(), &waitRecord, &ignored, FALSE) != 0;
            const DWORD error = GetLastError();
            waitPending = false;
            if (!done) {
                gone = DeviceGone(error);
                eventWaits = false;
            }
        }
        // Bytes that came while no wait was pending are seen here too.
        if (InputCount() > 0) return InputState::Ready;
        return gone ? InputState::Gone : InputState::Empty;
    }

    std::size_t InputCount() override
    {
        COMSTAT status{};
        return Status(status) ? status.cbInQue : 0;
    }

    std::size_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        if (count == 0 || gone) return 0;
        OVERLAPPED record{};
        record.hEvent = readEvent.get();
        DWORD got = 0;
        if (ReadFile(port.get(), buffer, static_cast<DWORD>(count), &got, &record)) return Received(got);
        DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            if (WaitForSingleObject(readEvent.get(), kReadWaitMillis) != WAIT_OBJECT_0) {
                CancelIoEx(port.get(), &record);
            }
            if (GetOverlappedResult(port.get(), &record, &got, TRUE)) return Received(got);
            error = GetLastError();
            if (error == ERROR_OPERATION_ABORTED) return Received(got);  // nothing came in time
        }
        lastError = Win32Error(error);
        gone = DeviceGone(error);
        return 0;
    }

private:
    bool Fail()
    {
        lastError = LastWin32Error();
        return false;
    }

    bool Escape(DWORD function)
    {
        return EscapeCommFunction(port.get(), function) || NotSupported(GetLastError()) || Fail();
    }

    // The queue counts; line errors are cleared by the same call and otherwise ignored.
    bool Status(COMSTAT& status)
    {
        DWORD errors = 0;
        if (ClearCommError(port.get(), &errors, &status)) return true;
        const DWORD error = GetLastError();
        lastError = Win32Error(error);
        if (DeviceGone(error)) gone = true;
        return false;
    }

    // True when the event wait is pending or has completed at once (waitPending tells which).
    bool StartInputWait()
    {
        waitRecord = OVERLAPPED{};
        waitRecord.hEvent = waitEvent.get();
        eventMask = 0;
        if (WaitCommEvent(port.get(), &eventMask, &waitRecord)) return true;
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            waitPending = true;
            return true;
        }
        lastError = Win32Error(error);
        gone = DeviceGone(error);
        eventWaits = false;
        return false;
    }

    std::size_t Received(DWORD got)
    {
        if (got > 0) wire.Answered();
        return got;
    }

    WriteState Written(DWORD written)
    {
        const bool whole = written == pending.size();
        pending.clear();
        if (whole) return WriteState::Done;
        lastError = Win32Error(ERROR_WRITE_FAULT);
        return WriteState::Failed;
    }

    WriteState WriteFailed(DWORD error)
    {
        pending.clear();
        lastError = Win32Error(error);
        gone = DeviceGone(error);
        return WriteState::Failed;
    }

    WriteState FinishWrite()
    {
        DWORD written = 0;
        const bool done = GetOverlappedResult(port.get(), &writeRecord, &written, FALSE) != 0;
        const DWORD error = GetLastError();
        writePending = false;
        return done ? Written(written) : WriteFailed(error);
    }

    // Waits for an I/O that was cancelled or aborted to end, so that its record can be reused or freed.
    void Collect(OVERLAPPED& record)
    {
        DWORD ignored = 0;
        GetOverlappedResult(port.get(), &record, &ignored, TRUE);
    }

    OwnedHandle port;
    OwnedHandle writeEvent;
    OwnedHandle readEvent;
    OwnedHandle waitEvent;
    OwnedHandle drainTimer;  // WriteAndDrain's limit
    DCB settings{};
    bool haveSettings = false;
    OVERLAPPED writeRecord{};
    std::vector<std::uint8_t> pending;  // the bytes of the write under way
    bool writePending = false;
    OVERLAPPED waitRecord{};
    DWORD eventMask = 0;  // filled in by the driver when the event wait completes
    bool waitPending = false;
    bool eventWaits = true;  // false once the driver refused or cancelled an event wait
    bool gone = false;       // unplugged or hung up: nothing more will come
    // The bytes' time on the wire: Wine's cbOutQue is always 0, and a UART's FIFO holds bytes the
    // driver no longer counts.
    WireTime wire{Clock::Steady()};
    std::error_code lastError;
};

}  // namespace

std::unique_ptr<SerialLine> OpenSerialLine(const std::string& path, std::error_code& error)
{
    error.clear();
    // No sharing: the port is this process's alone, as a COM port always is on Windows.
    const HANDLE port = CreateFileW(DevicePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        error = LastWin32Error();
        return nullptr;
    }
    if (GetFileType(port) != FILE_TYPE_CHAR) {
        CloseHandle(port);
        error = std::make_error_code(std::errc::inappropriate_io_control_operation);
        return nullptr;
    }
    auto line = std::make_unique<Win32SerialLine>(port);
    if (!line->Prepare()) {
        error = line->LastError();
        return nullptr;
    }
    return line;
}

}  // namespace velior
