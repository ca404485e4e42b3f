#pragma once
// SHA-256 of a byte string, as lowercase hex: the journal names the command list it wrote by it, so
// that support can tell whether two writes sent the same logo. Our own small implementation: the
// Windows build stays static without a crypto library.

#include <string>
#include <string_view>

namespace velior {

std::string Sha256Hex(std::string_view bytes);

}  // namespace velior
