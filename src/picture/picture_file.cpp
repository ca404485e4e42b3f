#include "picture/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/exif_orientation.h"
#include "picture/file_end.h"
#include "picture/own_decoders.h"
#include "picture/picture_decoder.h"
#include "picture/picture_header.h"
#include "platform/read_only_file.h"
#include "platform/stop_requests.h"
#include "platform/utf8_path.h"

namespace velior {
namespace {

DecodedPicture TooManyPixels(const PictureHeader& header)
{
    return {PICTURE_TOO_LARGE, {}, {.width = header.width, .height = header.height}};
}

// What decoding takes: the raster and the decoder's own copy of the picture, and what the decoder
// knows besides (an SVG's embedded pictures). Saturated: a claim beyond any memory stays the
// largest.
std::uint64_t DecodeBytes(const PictureHeader& sized, const PictureHeader& stored, std::uint64_t besides)
{
    const std::uint64_t picture = EstimatedDecodeBytes(sized.width, sized.height, stored.components,
                                                       stored.bitsPerComponent, PlatformDecoderCopy());
    return picture + std::min(besides, std::numeric_limits<std::uint64_t>::max() - picture);
}

DecodedPicture TooMuchMemory(const PictureHeader& sized, std::uint64_t bytes)
{
    return {PICTURE_TOO_LARGE, {}, {.width = sized.width, .height = sized.height, .decodeBytes = bytes}};
}

DecodeResult FromOpening(ReadOnlyFile::Status status)
{
    // NOT_REGULAR and NO_ACCESS merge into one result here; DescribeDecodeResult tells them apart
    // again by asking the file system about the path.
    switch (status) {
        case ReadOnlyFile::OPENED:
            return PICTURE_DECODED;
        case ReadOnlyFile::MISSING:
            return PICTURE_MISSING;
        case ReadOnlyFile::NOT_REGULAR:
        case ReadOnlyFile::NO_ACCESS:
            break;
    }
    return PICTURE_UNREADABLE;
}

// One decimal, with the decimal comma (a point in English).
std::string Decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    for (char& c : result)
        if (c == '.' && CurrentLanguage() != Language::ENGLISH) c = ',';
    return result;
}

// A format's name as its users write it.
std::string FormatTitle(const std::string& format)
{
    if (format == "webp") return "WebP";
    if (format == "svgz") return "SVG";
    std::string title = format;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

// The format of the file at path, read again for the message.
std::string FormatOf(const std::string& path)
{
    const ReadOnlyFile file(path);
    if (file.GetStatus() != ReadOnlyFile::OPENED) return {};
    return ReadPictureHeader([&file](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
               return file.ReadAt(offset, buffer, count);
           })
        .format;
}

constexpr double kPixelsPerMegapixel = 1e6;
constexpr double kBytesPerGigabyte = 1024.0 * 1024.0 * 1024.0;
constexpr std::size_t kBytesPerMegabyte = 1024 * 1024;

// The picture from the file's bytes, read through read.
DecodedPicture DecodeRead(const ReadFileAt& read, std::uint64_t size, const std::function<void()>& beforePixels)
{
    const PictureHeader known = ReadPictureHeader(read);
    if (ExceedsPixelLimit(known.width, known.height)) return TooManyPixels(known);
    // Before any decoder opens the file: some decode the whole frame as they open it.
    if (const std::uint64_t bytes = DecodeBytes(known, known, 0); bytes > kMaxDecodeBytes)
        return TooMuchMemory(known, bytes);
    DecodedPicture decoded;
    {
        // The decoders may start threads (Qt's pooled ones) that would otherwise take a Ctrl+C
        // meant for a write after this.
        const NewThreadsLeaveStopRequests quietThreads;
        std::unique_ptr<PictureDecoder> decoder = OpenOwnDecoder(read, size, known.format);
        if (!decoder) decoder = OpenPictureDecoder(read, size, known.format);
        if (!decoder && known.format.empty()) return {PICTURE_NOT_PICTURE, {}};
        if (!decoder) return {PICTURE_NO_DECODER, {}, {.format = known.format}};
        const PictureHeader header = decoder->Header();
        if (ExceedsPixelLimit(header.width, header.height)) return TooManyPixels(header);
        // Before decoding: a decoder may fill in what is missing and call the picture whole.
        const PictureHeader& sized = header.width != 0 ? header : known;
        // The decoder's account of the storage where it gives one, the file header's otherwise.
        const PictureHeader& stored = header.bitsPerComponent != 0 ? header : known;
        if (const std::uint64_t bytes = DecodeBytes(sized, stored, header.embeddedBytes); bytes > kMaxDecodeBytes)
            return TooMuchMemory(sized, bytes);
        if (IsCutShort(header.format, read, StructureReadLimit(sized.width, sized.height)))
            return {PICTURE_DAMAGED, {}};
        if (beforePixels) beforePixels();
        decoded = decoder->Decode();
    }
    if (decoded.result != PICTURE_DECODED || decoded.raster.Empty())
        return {decoded.result == PICTURE_DECODED ? PICTURE_DAMAGED : decoded.result, {}, decoded.extent};
    // Read by our own parser, which knows the orientation in more formats than the decoders do;
    // it is applied when the logo samples the picture, never by turning a full-size copy.
    return {PICTURE_DECODED, decoded.raster.Oriented(ReadExifOrientation(read))};
}

}  // namespace

DecodedPicture DecodePicture(const std::string& path, const std::function<void()>& beforePixels)
{
    const ReadOnlyFile file(path);
    if (file.GetStatus() != ReadOnlyFile::OPENED) return {FromOpening(file.GetStatus()), {}};
    // Everything below reads the file through this one reader.
    return DecodeOpenedPicture(
        file, [&file](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) { return file.ReadAt(offset, buffer, count); },
        beforePixels);
}

DecodedPicture DecodeOpenedPicture(const ReadOnlyFile& file, const ReadFileAt& read, const std::function<void()>& beforePixels)
{
    if (file.Size() == 0) return {PICTURE_EMPTY, {}};
    if (file.Size() > kMaxPictureFileBytes) return {PICTURE_FILE_TOO_LARGE, {}, {0, 0, file.Size()}};
    DecodedPicture decoded = DecodeRead(read, file.Size(), beforePixels);
    // Whatever came of it: parts of two versions of a file make no picture, and a file cut while
    // it was read is no damaged picture.
    if (file.ChangedSinceOpened()) return {PICTURE_CHANGED, {}};
    return decoded;
}

std::string DescribeDecodeResult(const DecodeOutcome& outcome, const std::string& path)
{
    const PictureExtent& extent = outcome.extent;
    const std::string name = Fill(Tr("«%1»"), {path});  // in the quotation marks of the language
    const std::string pixelLimit = Fill(Tr("%1 Мп"), {std::to_string(kMaxPicturePixels / 1000000)});
    switch (outcome.result) {
        case PICTURE_DECODED:
            return Fill(Tr("изображение %1 прочитано"), {name});
        case PICTURE_MISSING:
            return Fill(Tr("файл %1 не найден"), {name});
        case PICTURE_UNREADABLE: {
            std::error_code error;
            const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), error);
            if (std::filesystem::is_directory(status)) return Fill(Tr("%1 — это каталог, а не файл изображения"), {name});
            if (!error && !std::filesystem::is_regular_file(status)) return Fill(Tr("%1 — не обычный файл"), {name});
            return Fill(Tr("нет доступа к файлу %1"), {name});
        }
        case PICTURE_EMPTY:
            return Fill(Tr("файл %1 пуст"), {name});
        case PICTURE_NOT_PICTURE:
            return Fill(Tr("файл %1 не является изображением известного формата"), {name});
        case PICTURE_NO_DECODER: {
            const std::string format = extent.format.empty() ? FormatOf(path) : extent.format;
            if (format.empty()) return Fill(Tr("файл %1 не является изображением известного формата"), {name});
            const std::string install = DecoderToInstall(format);
            if (install.empty())
                return Fill(Tr("изображение %1 в формате %2, а эта система такой формат не читает"), {name, FormatTitle(format)});
            return Fill(Tr("изображение %1 в формате %2, а эта система такой формат не читает: установите %3"),
                        {name, FormatTitle(format), install});
        }
        case PICTURE_DAMAGED:
            return Fill(Tr("изображение %1 повреждено или обрезано"), {name});
        case PICTURE_TOO_LARGE:
            if (extent.width == 0 || extent.height == 0)
                return Fill(Tr("изображение %1 слишком велико: можно не больше %2"), {name, pixelLimit});
            if (extent.decodeBytes != 0)
                // A size W x H reads "точек" whatever the numbers, as a screen's size does.
                return Fill(Tr("изображение %1 слишком велико: %2 x %3 точек, для чтения нужно %4 МБ памяти, а можно не "
                               "больше %5 МБ"),
                            {name, std::to_string(extent.width), std::to_string(extent.height),
                             std::to_string((extent.decodeBytes + kBytesPerMegabyte - 1) / kBytesPerMegabyte),
                             std::to_string(kMaxDecodeBytes / kBytesPerMegabyte)});
            return Fill(Tr("изображение %1 слишком велико: %2 x %3 точек, это %4 Мп, а можно не больше %5"),
                        {name, std::to_string(extent.width), std::to_string(extent.height),
                         Decimal(static_cast<double>(std::uint64_t{extent.width} * extent.height) / kPixelsPerMegapixel),
                         pixelLimit});
        case PICTURE_FILE_TOO_LARGE:
            if (extent.fileBytes == 0) {
                return Fill(Tr("файл %1 слишком велик: файл изображения может занимать не больше %2 ГБ"),
                            {name, std::to_string(kMaxPictureFileBytes / (kBytesPerMegabyte * 1024))});
            }
            return Fill(Tr("файл %1 слишком велик: %2 ГБ, а файл изображения может занимать не больше %3 ГБ"),
                        {name, Decimal(static_cast<double>(extent.fileBytes) / kBytesPerGigabyte),
                         std::to_string(kMaxPictureFileBytes / (kBytesPerMegabyte * 1024))});
        case PICTURE_TEXT_TOO_LARGE:
            return Fill(Tr("изображение SVG %1 слишком велико: его текст (после распаковки) длиннее предела в %2 МБ"),
                        {name, std::to_string(kMaxSvgTextBytes / kBytesPerMegabyte)});
        case PICTURE_NO_FONTS:
            return Fill(Tr("изображение SVG %1 не прочитать без шрифтов, а их нет (нужен модуль Qt «offscreen»)"), {name});
        case PICTURE_CHANGED:
            return Fill(Tr("файл %1 изменился во время чтения"), {name});
    }
    return {};
}

}  // namespace velior
