#include "picture/picture_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "picture/exif_orientation.h"
#include "picture/file_end.h"
#include "picture/picture_decoder.h"
#include "picture/picture_header.h"
#include "platform/utf8_path.h"

namespace velior {
namespace {

constexpr long long kBytesPerPixel = 4;
constexpr long long kBytesPerMegabyte = 1024 * 1024;

bool IsTooLarge(const PictureHeader& header)
{
    return static_cast<long long>(header.width) * header.height * kBytesPerPixel >
           kMaxPictureMegabytes * kBytesPerMegabyte;
}

}  // namespace

DecodedPicture DecodePicture(const std::string& path)
{
    const std::filesystem::path name = PathFromUtf8(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (status.type() == std::filesystem::file_type::not_found) return {PICTURE_MISSING, {}};
    // Only regular files: opening a pipe would wait for a writer, and a device is no picture.
    if (error || !std::filesystem::is_regular_file(status)) return {PICTURE_UNREADABLE, {}};
    std::ifstream file(name, std::ios::binary);
    if (!file) return {PICTURE_UNREADABLE, {}};
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (error) return {PICTURE_UNREADABLE, {}};
    if (size == 0) return {PICTURE_EMPTY, {}};
    // The file read apart from the decoder, which opens it for itself.
    const ReadFileAt read = [&file](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        file.clear();
        if (!file.seekg(static_cast<std::streamoff>(offset))) return std::size_t{0};
        file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(file.gcount());
    };

    const PictureHeader known = ReadPictureHeader(read);
    if (IsTooLarge(known)) return {PICTURE_TOO_LARGE, {}};
    const std::unique_ptr<PictureDecoder> decoder = OpenPictureDecoder(path);
    if (!decoder) return {known.format.empty() ? PICTURE_NOT_PICTURE : PICTURE_DAMAGED, {}};
    const PictureHeader header = decoder->Header();
    if (IsTooLarge(header)) return {PICTURE_TOO_LARGE, {}};
    // Before decoding: a decoder may fill in what is missing and call the picture whole.
    if (IsCutShort(header.format, read)) return {PICTURE_DAMAGED, {}};

    DecodedPicture decoded = decoder->Decode();
    if (decoded.result != PICTURE_DECODED || decoded.raster.Empty())
        return {decoded.result == PICTURE_DECODED ? PICTURE_DAMAGED : decoded.result, {}};
    // Read by our own parser, which knows the orientation in more formats than the decoders do;
    // it is applied when the logo samples the picture, never by turning a full-size copy.
    return {PICTURE_DECODED, decoded.raster.Oriented(ReadExifOrientation(name))};
}

std::string DescribeDecodeResult(DecodeResult result, const std::string& path)
{
    const std::string name = "«" + path + "»";
    switch (result) {
        case PICTURE_DECODED:
            return "изображение " + name + " прочитано";
        case PICTURE_MISSING:
            return "файл " + name + " не найден";
        case PICTURE_UNREADABLE: {
            std::error_code error;
            const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), error);
            if (std::filesystem::is_directory(status)) return name + " — это каталог, а не файл изображения";
            if (!error && !std::filesystem::is_regular_file(status)) return name + " — не обычный файл";
            return "нет доступа к файлу " + name;
        }
        case PICTURE_EMPTY:
            return "файл " + name + " пуст";
        case PICTURE_NOT_PICTURE:
            return "файл " + name + " не является изображением известного формата";
        case PICTURE_DAMAGED:
            return "изображение " + name + " повреждено или обрезано";
        case PICTURE_TOO_LARGE:
            return "изображение " + name + " слишком велико (больше " +
                   std::to_string(kMaxPictureMegabytes * kBytesPerMegabyte / kBytesPerPixel / 1000000) +
                   " мегапикселей)";
    }
    return {};
}

}  // namespace velior
