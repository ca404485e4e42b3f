#pragma once
// The register's number on its line, 00 to 99: parsed and checked here once, carried typed, and
// sent as the two digits of the wake-up (DC1 DC1 and the digits). 01 is the number a register
// comes with and the one every front end offers first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velior {

class EcrNumber {
public:
    static constexpr int kCount = 100;  // 00 to 99

    constexpr EcrNumber() = default;  // 01

    // Exactly two decimal digits ("07"); nullopt for anything else ("7", "100", " 7", "0x").
    static std::optional<EcrNumber> Parse(std::string_view text);
    // 0 to 99; nullopt outside.
    static std::optional<EcrNumber> OfValue(int value);

    constexpr int Value() const { return value; }
    // The two characters of the wake-up, tens first.
    constexpr char First() const { return static_cast<char>('0' + value / 10); }
    constexpr char Second() const { return static_cast<char>('0' + value % 10); }
    std::string Text() const { return {First(), Second()}; }

    bool operator==(const EcrNumber&) const = default;

private:
    explicit constexpr EcrNumber(int value) : value(value) {}

    int value = 1;
};

// Several numbers separated by commas ("01,03"), each as Parse takes it, as a simulator that stands
// for several registers on one line answers them; nullopt when any is not a number or the text is empty.
std::optional<std::vector<EcrNumber>> ParseEcrNumbers(std::string_view text);
// The other way round: "01,03".
std::string EcrNumbersText(const std::vector<EcrNumber>& numbers);

}  // namespace velior
