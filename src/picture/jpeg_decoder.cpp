#include "picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

#include "picture/picture_limits.h"

namespace velior {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr unsigned kLongestMarker = 0xFFFF;
constexpr int kWarningLevel = -1;

// Warnings about what the file says of itself rather than about its data: the picture is whole.
bool IsDamage(int messageCode)
{
    return messageCode != JWRN_ADOBE_XFORM && messageCode != JWRN_JFIF_MAJOR && messageCode != JWRN_BOGUS_ICC;
}

// Qt's readers and the Adobe programs that make most CMYK JPEGs store the inks inverted:
// 255 is no ink. The same conversion as Qt's, so that such a picture keeps its dots.
void CmykRowToArgb(std::uint8_t* row, JDIMENSION width)
{
    auto* out = reinterpret_cast<Argb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const std::uint8_t* in = row + x * 4;
        const unsigned k = in[3];
        const unsigned red = k * in[0] / 255, green = k * in[1] / 255, blue = k * in[2] / 255;
        out[x] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
}

}  // namespace

struct JpegDecoder::State {
    explicit State(const ReadFileAt& read) : read(read) {}

    // libjpeg's error manager, with the way back out of it: an error, or a warning of damage,
    // jumps back to the call into libjpeg that met it.
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf back;
    };

    static void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->back, 1); }

    static void OnMessage(j_common_ptr info, int level)
    {
        if (level == kWarningLevel && IsDamage(info->err->msg_code)) OnError(info);
    }

    // The file's bytes for libjpeg, read in chunks through the file's one reader.
    static void InitSource(j_decompress_ptr) {}

    static boolean FillInput(j_decompress_ptr info)
    {
        State& self = *static_cast<State*>(info->client_data);
        const std::size_t got = self.read(self.position, self.chunk.data(), self.chunk.size());
        self.position += got;
        if (got == 0) {
            // The file ends before its data does: a cut-short file, never decoded with grey fill.
            WARNMS(info, JWRN_JPEG_EOF);
            return FALSE;  // not reached: the warning is damage
        }
        self.source.next_input_byte = self.chunk.data();
        self.source.bytes_in_buffer = got;
        return TRUE;
    }

    static void SkipInput(j_decompress_ptr info, long count)
    {
        State& self = *static_cast<State*>(info->client_data);
        if (count <= 0) return;
        const auto skip = static_cast<std::size_t>(count);
        if (skip <= self.source.bytes_in_buffer) {
            self.source.next_input_byte += skip;
            self.source.bytes_in_buffer -= skip;
            return;
        }
        // Skipped bytes are not read: the next chunk starts after them.
        self.position += skip - self.source.bytes_in_buffer;
        self.source.bytes_in_buffer = 0;
    }

    static void TermSource(j_decompress_ptr) {}

    const ReadFileAt& read;
    std::uint64_t position = 0;
    std::vector<std::uint8_t> chunk = std::vector<std::uint8_t>(kReadChunkBytes);
    jpeg_decompress_struct info{};
    Errors errors{};
    jpeg_source_mgr source{};
    bool created = false;
    bool headerRead = false;
    std::vector<std::uint8_t> iccProfile;
    JpegFrame frame;
};

// Each function that calls into libjpeg sets its own way back (setjmp) and keeps no object with a
// destructor between that and the calls: the jump passes over them.
JpegDecoder::JpegDecoder(const ReadFileAt& read) : state(std::make_unique<State>(read))
{
    State& s = *state;
    s.info.err = jpeg_std_error(&s.errors.manager);
    s.errors.manager.error_exit = State::OnError;
    s.errors.manager.emit_message = State::OnMessage;
    s.info.client_data = &s;
    if (setjmp(s.errors.back) != 0) return;
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.source.init_source = State::InitSource;
    s.source.fill_input_buffer = State::FillInput;
    s.source.skip_input_data = State::SkipInput;
    s.source.resync_to_restart = jpeg_resync_to_restart;
    s.source.term_source = State::TermSource;
    s.info.src = &s.source;
    jpeg_save_markers(&s.info, kIccMarker, kLongestMarker);
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) return;

    JOCTET* profile = nullptr;
    unsigned profileBytes = 0;
    if (jpeg_read_icc_profile(&s.info, &profile, &profileBytes)) {
        s.iccProfile.assign(profile, profile + profileBytes);
        std::free(profile);
    }
    s.frame.width = s.info.image_width;
    s.frame.height = s.info.image_height;
    for (int i = 0; i < s.info.num_components; ++i)
        s.frame.components.push_back({s.info.comp_info[i].h_samp_factor, s.info.comp_info[i].v_samp_factor});
    s.frame.keepsCoefficients = s.info.progressive_mode || s.info.comps_in_scan < s.info.num_components;
    s.headerRead = true;
}

JpegDecoder::~JpegDecoder()
{
    if (state->created) jpeg_destroy_decompress(&state->info);
}

std::uint32_t JpegDecoder::Width() const
{
    return state->headerRead ? state->frame.width : 0;
}

std::uint32_t JpegDecoder::Height() const
{
    return state->headerRead ? state->frame.height : 0;
}

const std::vector<std::uint8_t>& JpegDecoder::IccProfile() const
{
    return state->iccProfile;
}

DecodedPicture JpegDecoder::Check() const
{
    if (!state->headerRead || Width() == 0 || Height() == 0) return {PICTURE_DAMAGED, {}};
    const std::uint64_t bytes = JpegDecodeBytes(state->frame);
    if (bytes > kMaxDecodeBytes) return {PICTURE_TOO_LARGE, {}, {Width(), Height(), 0, bytes}};
    return {PICTURE_DECODED, {}};
}

DecodeResult JpegDecoder::DecodeInto(std::uint8_t* pixels, std::ptrdiff_t stride)
{
    State& s = *state;
    if (setjmp(s.errors.back) != 0) return PICTURE_DAMAGED;
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    // In memory, BGRA is our native-endian ARGB on the little-endian machines we run on.
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    s.info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&s.info);
    while (s.info.output_scanline < s.info.output_height) {
        JSAMPROW row = pixels + static_cast<std::ptrdiff_t>(s.info.output_scanline) * stride;
        jpeg_read_scanlines(&s.info, &row, 1);
        if (cmyk) CmykRowToArgb(row, s.info.output_width);
    }
    // Reads on to the end-of-image marker: data cut or damaged after the last row is found too.
    jpeg_finish_decompress(&s.info);
    return PICTURE_DECODED;
}

}  // namespace velior
