#pragma once
// The far end of a pseudo-terminal for tests: the test holds the master side and acts as the
// device; the slave's path is what the code under test opens as its serial port. No real serial
// device is ever touched.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velior::test {

class PtyPeer {
public:
    PtyPeer();  // fails the test (ADD_FAILURE) when no pseudo-terminal can be had
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& DevicePath() const { return path; }
    int Master() const { return master; }

    void Write(const std::vector<std::uint8_t>& bytes);
    // Reads what the host sends until done(all bytes so far) holds or timeout passes; returns them.
    std::vector<std::uint8_t> ReadUntil(const std::function<bool(const std::vector<std::uint8_t>&)>& done,
                                        std::chrono::milliseconds timeout);
    void HangUp();  // closes the master: the host's line goes away

private:
    int master = -1;
    std::string path;
};

}  // namespace velior::test
