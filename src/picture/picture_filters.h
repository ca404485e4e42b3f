#pragma once
// The open-file dialog's type list, the same in both windows: the first entry is in force when it
// opens. The labels keep their spelling as the program's users know them.

#include <array>
#include <string_view>

namespace velior {

struct PictureFilter {
    std::string_view label;
    // Name patterns separated by ';', matched regardless of case; "*" lists every file, also one
    // without an extension.
    std::string_view patterns;
};

inline constexpr std::array<PictureFilter, 4> kPictureFilters{{
    {"Графичские файлы(*.bmp)", "*.bmp"},
    {"Графичские файлы(*.gif)", "*.gif"},
    {"Графичские файлы(*.jpeg)", "*.jpeg"},
    {"Все файлы(*.*)", "*"},
}};

}  // namespace velior
