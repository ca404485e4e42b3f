// Decoding with WIC, the system's own decoders (BMP, GIF, ICO, PNG, TIFF, and whatever codecs are
// installed): the first frame converted to straight 32-bit BGRA, which in memory is our
// native-endian ARGB, after an embedded colour profile is converted to sRGB where WIC can. A JPEG
// goes to our own libjpeg-turbo decoder (jpeg_decoder.h), the same as on Linux.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "picture/jpeg_decoder.h"
#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/picture_decoder.h"
#include "picture/wic_imaging.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

constexpr unsigned kBytesPerPixel = 4;
constexpr UINT kBandRows = 256;
constexpr UINT kSrgbExifColourSpace = 1;

std::string FormatName(const GUID& container)
{
    struct Name {
        const GUID* container;
        const char* name;
    };
    static const Name kNames[] = {
        {&GUID_ContainerFormatBmp, "bmp"},   {&GUID_ContainerFormatGif, "gif"},   {&GUID_ContainerFormatPng, "png"},
        {&GUID_ContainerFormatJpeg, "jpeg"}, {&GUID_ContainerFormatTiff, "tiff"}, {&GUID_ContainerFormatIco, "ico"},
    };
    for (const Name& name : kNames)
        if (IsEqualGUID(*name.container, container)) return name.name;
    return "other";
}

// Where the frame stands in the picture. A GIF's picture is its logical screen, and its first
// frame may cover only part of it; in every other format the frame is the picture.
struct FramePlace {
    UINT frameWidth = 0;
    UINT frameHeight = 0;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    UINT left = 0;
    UINT top = 0;
};

UINT MetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name, UINT otherwise)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    UINT number = otherwise;
    if (SUCCEEDED(reader->GetMetadataByName(name, &value)) && value.vt == VT_UI2) number = value.uiVal;
    PropVariantClear(&value);
    return number;
}

FramePlace PlaceOf(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, const GUID& container)
{
    FramePlace place;
    if (FAILED(frame->GetSize(&place.frameWidth, &place.frameHeight))) return {};
    place.pictureWidth = place.frameWidth;
    place.pictureHeight = place.frameHeight;
    ComPtr<IWICMetadataQueryReader> screen, image;
    if (!IsEqualGUID(container, GUID_ContainerFormatGif) || FAILED(decoder->GetMetadataQueryReader(&screen)) ||
        FAILED(frame->GetMetadataQueryReader(&image)))
        return place;
    place.pictureWidth = MetadataNumber(screen.Get(), L"/logscrdesc/Width", place.frameWidth);
    place.pictureHeight = MetadataNumber(screen.Get(), L"/logscrdesc/Height", place.frameHeight);
    place.left = std::min(MetadataNumber(image.Get(), L"/imgdesc/Left", 0), place.pictureWidth);
    place.top = std::min(MetadataNumber(image.Get(), L"/imgdesc/Top", 0), place.pictureHeight);
    return place;
}

// The frame to decode: the first, or of an icon, which holds one picture at several sizes (the
// smallest often first), the largest, which gives the logo its detail.
ComPtr<IWICBitmapFrameDecode> FrameToDecode(IWICBitmapDecoder* decoder, const GUID& container)
{
    ComPtr<IWICBitmapFrameDecode> chosen;
    if (FAILED(decoder->GetFrame(0, &chosen))) return nullptr;
    UINT frames = 0;
    if (!IsEqualGUID(container, GUID_ContainerFormatIco) || FAILED(decoder->GetFrameCount(&frames))) return chosen;
    UINT64 largest = 0;
    for (UINT i = 0; i < frames; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0, height = 0;
        if (FAILED(decoder->GetFrame(i, &frame)) || FAILED(frame->GetSize(&width, &height))) continue;
        if (UINT64{width} * height > largest) {
            largest = UINT64{width} * height;
            chosen = frame;
        }
    }
    return chosen;
}

// The frame's channels and the bits of each, as WIC decodes it; 0 and 0 when WIC does not say.
std::pair<unsigned, unsigned> StorageOf(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame)
{
    WICPixelFormatGUID format{};
    ComPtr<IWICComponentInfo> component;
    ComPtr<IWICPixelFormatInfo> info;
    UINT channels = 0, bits = 0;
    if (FAILED(frame->GetPixelFormat(&format)) || FAILED(factory->CreateComponentInfo(format, &component)) ||
        FAILED(component.As(&info)) || FAILED(info->GetChannelCount(&channels)) ||
        FAILED(info->GetBitsPerPixel(&bits)) || channels == 0)
        return {0, 0};
    return {channels, bits / channels};
}

// The picture file as WIC takes it: a read-only stream over the file's one reader.
class PictureFileStream final : public IStream {
public:
    PictureFileStream(const ReadFileAt& read, std::uint64_t size) : read(read), size(size) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISequentialStream) || IsEqualIID(id, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* done) override
    {
        const std::size_t got =
            position < size ? read(position, static_cast<std::uint8_t*>(buffer),
                                   static_cast<std::size_t>(std::min<std::uint64_t>(count, size - position)))
                            : 0;
        position += got;
        if (done != nullptr) *done = static_cast<ULONG>(got);
        return got == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override
    {
        std::int64_t from = 0;
        if (origin == STREAM_SEEK_CUR)
            from = static_cast<std::int64_t>(position);
        else if (origin == STREAM_SEEK_END)
            from = static_cast<std::int64_t>(size);
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        if (from + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
        position = static_cast<std::uint64_t>(from + move.QuadPart);
        if (now != nullptr) now->QuadPart = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (stat == nullptr) return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = size;
        stat->grfMode = STGM_READ;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    const ReadFileAt& read;
    const std::uint64_t size;
    std::uint64_t position = 0;
    ULONG references = 1;
};

// Formats every Windows has a decoder for: a file of one of these that WIC refuses is damaged.
bool AlwaysDecoded(const std::string& format)
{
    for (const char* name : {"bmp", "gif", "png", "jpeg", "tiff", "ico"})
        if (format == name) return true;
    return false;
}

class WicPictureDecoder : public PictureDecoder {
public:
    WicPictureDecoder(ComPtr<IWICImagingFactory> factory, ComPtr<IWICBitmapDecoder> decoder,
                      ComPtr<IWICBitmapFrameDecode> frame, std::string format, const FramePlace& place)
        : factory(std::move(factory)),
          decoder(std::move(decoder)),
          frame(std::move(frame)),
          place(place),
          header{std::move(format), place.pictureWidth, place.pictureHeight}
    {
        if (this->frame)
            std::tie(header.components, header.bitsPerComponent) = StorageOf(this->factory.Get(), this->frame.Get());
    }

    PictureHeader Header() const override { return header; }

    DecodedPicture Decode() override
    {
        if (!frame || header.width == 0 || header.height == 0) return {PICTURE_DAMAGED, {}};
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(factory->CreateFormatConverter(&converter)) ||
            FAILED(converter->Initialize(InSrgb().Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                         0.0, WICBitmapPaletteTypeCustom)))
            return {PICTURE_DAMAGED, {}};

        // The size was checked against the limit, so the stride and the whole buffer fit a UINT.
        const auto width = static_cast<std::size_t>(header.width);
        const auto height = static_cast<std::size_t>(header.height);
        const std::size_t count = width * height;
        std::shared_ptr<Argb[]> pixels(new (std::nothrow) Argb[count]);
        if (!pixels) return {PICTURE_TOO_LARGE, {}};
        const auto stride = static_cast<UINT>(width * kBytesPerPixel);
        const UINT copyWidth = std::min(place.frameWidth, place.pictureWidth - place.left);
        const UINT copyHeight = std::min(place.frameHeight, place.pictureHeight - place.top);
        // Around a frame that covers part of the picture, nothing is drawn: transparent.
        if (copyWidth < width || copyHeight < height) std::fill_n(pixels.get(), count, Argb{0});
        // In bands of rows, top to bottom: the converter holds the rows it is asked for in the
        // frame's own format, which for the whole frame would be a second picture (twice the
        // raster for 16 bits a channel).
        for (UINT top = 0; top < copyHeight; top += kBandRows) {
            const UINT rows = std::min(kBandRows, copyHeight - top);
            const std::size_t first = (place.top + top) * width + place.left;
            const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(copyWidth), static_cast<INT>(rows)};
            if (FAILED(converter->CopyPixels(&rect, stride, static_cast<UINT>((count - first) * kBytesPerPixel),
                                             reinterpret_cast<BYTE*>(pixels.get() + first))))
                return {PICTURE_DAMAGED, {}};
        }
        const Argb* start = pixels.get();
        return {PICTURE_DECODED, Raster(std::move(pixels), start, static_cast<int>(width), static_cast<int>(height),
                                        stride)};
    }

private:
    // The frame through a transform from its embedded colour profile to sRGB, or the frame itself
    // when it has no profile or WIC cannot convert it.
    ComPtr<IWICBitmapSource> InSrgb() const
    {
        UINT count = 0;
        if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0) return frame;
        std::vector<ComPtr<IWICColorContext>> contexts(count);
        std::vector<IWICColorContext*> raw(count);
        for (UINT i = 0; i < count; ++i) {
            if (FAILED(factory->CreateColorContext(&contexts[i]))) return frame;
            raw[i] = contexts[i].Get();
        }
        ComPtr<IWICColorContext> srgb;
        ComPtr<IWICColorTransform> transform;
        if (FAILED(frame->GetColorContexts(count, raw.data(), &count)) || count == 0 ||
            FAILED(factory->CreateColorContext(&srgb)) ||
            FAILED(srgb->InitializeFromExifColorSpace(kSrgbExifColourSpace)) ||
            FAILED(factory->CreateColorTransformer(&transform)) ||
            FAILED(transform->Initialize(frame.Get(), raw[0], srgb.Get(), GUID_WICPixelFormat32bppBGRA)))
            return frame;
        return transform;
    }

    ComApartment apartment;  // first in, last out: COM outlives every object below
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;    // holds the file open for the frame
    ComPtr<IWICBitmapFrameDecode> frame;  // null when the file's frame could not be had
    FramePlace place;
    PictureHeader header;
};

// Pixels of 32-bit BGRA taken from the colour profile to sRGB in place, through a WIC bitmap
// over a copy of them; left as they are where WIC cannot convert.
void ConvertToSrgb(IWICImagingFactory* factory, BYTE* pixels, UINT width, UINT height, UINT stride,
                   const std::vector<std::uint8_t>& profile)
{
    const UINT bytes = stride * height;
    ComPtr<IWICBitmap> bitmap;
    ComPtr<IWICColorContext> source, srgb;
    ComPtr<IWICColorTransform> transform;
    if (FAILED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA, stride, bytes, pixels,
                                               &bitmap)) ||
        FAILED(factory->CreateColorContext(&source)) ||
        FAILED(source->InitializeFromMemory(profile.data(), static_cast<UINT>(profile.size()))) ||
        FAILED(factory->CreateColorContext(&srgb)) ||
        FAILED(srgb->InitializeFromExifColorSpace(kSrgbExifColourSpace)) ||
        FAILED(factory->CreateColorTransformer(&transform)) ||
        FAILED(transform->Initialize(bitmap.Get(), source.Get(), srgb.Get(), GUID_WICPixelFormat32bppBGRA)))
        return;
    transform->CopyPixels(nullptr, stride, bytes, pixels);
}

// A JPEG through the decoder every platform shares; WIC only applies its colour profile.
class WicJpegDecoder : public PictureDecoder {
public:
    WicJpegDecoder(ComPtr<IWICImagingFactory> factory, const ReadFileAt& read) : factory(std::move(factory)), jpeg(read)
    {
    }

    PictureHeader Header() const override { return {"jpeg", jpeg.Width(), jpeg.Height()}; }

    DecodedPicture Decode() override
    {
        DecodedPicture checked = jpeg.Check();
        if (checked.result != PICTURE_DECODED) return checked;
        const UINT width = jpeg.Width(), height = jpeg.Height();
        std::shared_ptr<Argb[]> pixels(new (std::nothrow) Argb[std::size_t{width} * height]);
        if (!pixels) return {PICTURE_TOO_LARGE, {}};
        const UINT stride = width * kBytesPerPixel;
        auto* bytes = reinterpret_cast<BYTE*>(pixels.get());
        if (jpeg.DecodeInto(bytes, stride) != PICTURE_DECODED) return {PICTURE_DAMAGED, {}};
        if (!jpeg.IccProfile().empty()) ConvertToSrgb(factory.Get(), bytes, width, height, stride, jpeg.IccProfile());
        const Argb* start = pixels.get();
        return {PICTURE_DECODED,
                Raster(std::move(pixels), start, static_cast<int>(width), static_cast<int>(height), stride)};
    }

private:
    ComApartment apartment;  // first in, last out
    ComPtr<IWICImagingFactory> factory;
    JpegDecoder jpeg;
};

}  // namespace

std::vector<std::string> DecodedExtensions()
{
    std::vector<std::string> extensions;
    const ComApartment apartment;
    ComPtr<IWICImagingFactory> factory = apartment.Usable() ? CreateImagingFactory() : nullptr;
    ComPtr<IEnumUnknown> decoders;
    if (!factory || FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &decoders)))
        return extensions;
    ComPtr<IUnknown> component;
    while (decoders->Next(1, &component, nullptr) == S_OK) {
        ComPtr<IWICBitmapDecoderInfo> info;
        UINT length = 0;
        if (SUCCEEDED(component.As(&info)) && SUCCEEDED(info->GetFileExtensions(0, nullptr, &length)) && length > 0) {
            std::wstring text(length, L'\0');
            if (SUCCEEDED(info->GetFileExtensions(length, text.data(), &length))) {
                // ".jpeg,.jpe,.jpg,.jfif,.exif" (Wine: ".jpg;.jpeg;.jfif"): without the dots.
                text.resize(wcsnlen(text.c_str(), text.size()));
                for (std::size_t at = 0; at < text.size();) {
                    const std::size_t end = std::min(text.find_first_of(L",;", at), text.size());
                    std::wstring extension = text.substr(at, end - at);
                    while (!extension.empty() && (extension.front() == L'.' || extension.front() == L' '))
                        extension.erase(0, 1);
                    if (!extension.empty()) extensions.push_back(Utf8FromWide(extension));
                    at = end + 1;
                }
            }
        }
        component.Reset();
    }
    return extensions;
}

DecoderCopy PlatformDecoderCopy()
{
    return DecoderCopy::KEPT_BESIDE;
}

std::string DecoderToInstall(const std::string& format)
{
    if (format == "webp") return Fill(Tr("«%1» из Microsoft Store"), {"WebP Image Extensions"});
    if (format == "heif") return Fill(Tr("«%1» из Microsoft Store"), {"HEIF Image Extensions"});
    return {};
}

std::unique_ptr<PictureDecoder> OpenPictureDecoder(const ReadFileAt& read, std::uint64_t size,
                                                   const std::string& format)
{
    const ComApartment apartment;
    if (!apartment.Usable()) return nullptr;
    ComPtr<IWICImagingFactory> factory = CreateImagingFactory();
    if (!factory) return nullptr;
    if (format == "jpeg") return std::make_unique<WicJpegDecoder>(std::move(factory), read);
    ComPtr<IStream> stream;
    stream.Attach(new PictureFileStream(read, size));
    ComPtr<IWICBitmapDecoder> decoder;
    // WIC decides the format from the first bytes, as its decoders' patterns say.
    const HRESULT opened =
        factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    // No decoder takes it; any other failure is a file a decoder knew but could not read.
    if ((opened == WINCODEC_ERR_COMPONENTNOTFOUND || opened == WINCODEC_ERR_UNKNOWNIMAGEFORMAT) &&
        !AlwaysDecoded(format))
        return nullptr;
    GUID container{};
    ComPtr<IWICBitmapFrameDecode> frame;
    FramePlace place;
    if (SUCCEEDED(opened)) {
        if (FAILED(decoder->GetContainerFormat(&container))) container = GUID{};
        frame = FrameToDecode(decoder.Get(), container);
        if (frame) place = PlaceOf(decoder.Get(), frame.Get(), container);
    }
    return std::make_unique<WicPictureDecoder>(std::move(factory), std::move(decoder), std::move(frame),
                                               FormatName(container), place);
}

}  // namespace velior
