#pragma once
// A raw host end for tests that talk to a device over a real (pseudo-)terminal without the link:
// it opens the path as a serial port is opened (read-write, not the controlling terminal,
// non-blocking, raw) and moves bytes with bounded waits. Every wait returns by its timeout.

#include <chrono>
#include <cstddef>
#include <string>

#include "link/cash_register.h"

namespace velior::test {

class PtyHost {
public:
    PtyHost() = default;
    ~PtyHost();
    PtyHost(const PtyHost&) = delete;
    PtyHost& operator=(const PtyHost&) = delete;

    // False with errno set when the path cannot be opened or made raw.
    bool Open(const std::string& path);
    void Close();
    int Fd() const { return fd; }

    // Writes all of bytes; false on a failed write.
    bool Write(const Bytes& bytes);
    // The bytes of one read, made as soon as anything arrives; empty when nothing came in time.
    Bytes ReadOnce(std::chrono::milliseconds timeout);
    // Reads until count bytes came or the timeout passed; returns what came.
    Bytes ReadCount(std::size_t count, std::chrono::milliseconds timeout);

private:
    int fd = -1;
};

}  // namespace velior::test
