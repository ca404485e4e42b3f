#pragma once
// The user's words, in Russian, for a port that could not be opened: which port, the device it
// stands for, and why (no such device; no access; busy, used by another program; the line could not
// be set up), and apart from them what to do about it where there is something (no access: join the
// dialout group). Shared by velior-cli and the window.

#include <string>
#include <system_error>

// portName: as given to CSerialPortEx::Open; result and error: its result and LastError().
// The port name is resolved again to name the device.
std::string DescribeOpenFailure(const std::string& portName, int result, std::error_code error);
// What to do about that failure; empty when the reason says all there is.
std::string OpenFailureHint(int result, std::error_code error);
