// Encoding a dots PNG with WIC's PNG encoder into memory: one bit a pixel where the encoder takes
// it (WIC's black-and-white format has 0 for black, the packed dots' opposite), eight-bit grey
// otherwise.

#include <objidl.h>

#include <vector>

#include "picture/dots_png.h"
#include "picture/wic_imaging.h"

namespace velior {
namespace {

constexpr BYTE kGreyBlack = 0x00;
constexpr BYTE kGreyWhite = 0xFF;

// The rows in the pixel format the frame accepted; empty for a format we do not write.
std::vector<BYTE> RowsFor(const PackedDots& dots, const GUID& format, UINT& stride)
{
    std::vector<BYTE> rows;
    if (IsEqualGUID(format, GUID_WICPixelFormatBlackWhite)) {
        stride = static_cast<UINT>(dots.Stride());
        rows.assign(dots.bits.begin(), dots.bits.end());
        for (BYTE& byte : rows) byte = static_cast<BYTE>(~byte);
    } else if (IsEqualGUID(format, GUID_WICPixelFormat8bppGray)) {
        stride = static_cast<UINT>(dots.width);
        rows.reserve(static_cast<std::size_t>(dots.width) * static_cast<std::size_t>(dots.height));
        for (int y = 0; y < dots.height; ++y)
            for (int x = 0; x < dots.width; ++x)
                rows.push_back((dots.Row(y)[x / 8] & (0x80u >> (x % 8))) != 0 ? kGreyBlack : kGreyWhite);
    }
    return rows;
}

// The stream's bytes from its start to its end.
std::optional<std::string> Contents(IStream* stream)
{
    STATSTG status{};
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME))) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.cbSize.QuadPart), '\0');
    LARGE_INTEGER start{};
    ULONG read = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size())
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> EncodeDotsPng(const PackedDots& dots)
{
    const ComApartment apartment;
    if (!apartment.Usable()) return std::nullopt;
    const ComPtr<IWICImagingFactory> factory = CreateImagingFactory();
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (!factory || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(dots.width), static_cast<UINT>(dots.height))))
        return std::nullopt;

    // The encoder answers with the nearest format it takes.
    GUID format = GUID_WICPixelFormatBlackWhite;
    if (FAILED(frame->SetPixelFormat(&format))) return std::nullopt;
    if (!IsEqualGUID(format, GUID_WICPixelFormatBlackWhite)) {
        format = GUID_WICPixelFormat8bppGray;
        if (FAILED(frame->SetPixelFormat(&format))) return std::nullopt;
    }
    UINT stride = 0;
    std::vector<BYTE> rows = RowsFor(dots, format, stride);
    if (rows.empty() ||
        FAILED(
            frame->WritePixels(static_cast<UINT>(dots.height), stride, static_cast<UINT>(rows.size()), rows.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return std::nullopt;
    return Contents(stream.Get());
}

}  // namespace velior
