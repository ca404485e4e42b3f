#pragma once
// The open-file dialog's type list, the same in both windows: the first entry, every picture type
// the platform's decoders read (Qt's readers with their plugins, WIC), is in force when it opens, so
// a folder of PNG and JPG logos shows at once. The other labels keep their spelling as the program's
// users know them.

#include <array>
#include <string_view>

namespace velior {

struct PictureFilter {
    std::string_view label;
    // Name patterns separated by ';', matched regardless of case; "*" lists every file, also one
    // without an extension.
    std::string_view patterns;
};

inline constexpr std::array<PictureFilter, 5> kPictureFilters{{
    {"Все рисунки (*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.webp)",
     "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.webp"},
    {"Графичские файлы(*.bmp)", "*.bmp"},
    {"Графичские файлы(*.gif)", "*.gif"},
    {"Графичские файлы(*.jpeg)", "*.jpeg"},
    {"Все файлы(*.*)", "*"},
}};

}  // namespace velior
