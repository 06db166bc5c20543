// JPEG through libjpeg-turbo. A large picture is decoded scaled down by the
// library (1/2, 1/4 or 1/8, still at least the size it takes on the screen),
// which bounds memory and makes big photographs fast. Library errors come back
// here by longjmp; so do its warnings of damaged data: a file that ends early
// or holds damaged data is an error, not a grey bottom. The camera's EXIF
// orientation turns the picture upright.
#include <jerror.h>
#include <stdio.h>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <array>
#include <csetjmp>
#include <memory>
#include <vector>

#include "common/exif_orientation.h"
#include "common/picture_readers.h"

namespace common {

namespace {

// Memory the library may take for one picture. A progressive picture keeps
// all its coefficients (about 3 bytes a pixel in the usual 4:2:0, so some 85
// million pixels fit); beyond it, decoding stops with a message.
constexpr long kMemoryLimit = 256L << 20;
// A progressive picture with more scans than this is not a real picture.
constexpr int kMaxScans = 1000;
// A picture of several scans keeps all its coefficients while it is read. Even
// a picture of one flat colour costs its first scan a bit or more for every
// 8 x 8 block, so a file holds at most some 512 pixels a byte; one that
// declares many more is damaged, and is refused before that memory is taken.
constexpr uint64_t kMostPixelsPerByte = 1024;
constexpr unsigned kExifMarker = JPEG_APP0 + 1;
constexpr unsigned kLongestMarker = 0xFFFF;

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failByJump(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

// Warnings (level -1) of damaged data end the decoding; the rest are harmless.
void stopAtDamage(j_common_ptr cinfo, int level) {
    if (level != -1) return;
    switch (cinfo->err->msg_code) {
        case JWRN_ADOBE_XFORM:
        case JWRN_JFIF_MAJOR:
        case JWRN_BOGUS_ICC: return;
        default: failByJump(cinfo);
    }
}

void stopAtTooManyScans(j_common_ptr cinfo) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decoder->input_scan_number > kMaxScans) {
        cinfo->err->msg_code = JERR_BAD_PROGRESSION;
        failByJump(cinfo);
    }
}

struct JpegInput {
    jpeg_source_mgr base;
    ByteSource* source;
    std::array<JOCTET, 65536> buffer;
};

void startInput(j_decompress_ptr) {}
void endInput(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* input = reinterpret_cast<JpegInput*>(cinfo->src);
    const std::size_t count = input->source->read(input->buffer);
    if (count == 0) {
        cinfo->err->msg_code = JERR_INPUT_EOF;
        failByJump(reinterpret_cast<j_common_ptr>(cinfo));
    }
    input->base.next_input_byte = input->buffer.data();
    input->base.bytes_in_buffer = count;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto& base = cinfo->src;
    auto remaining = std::size_t(count);
    while (remaining > base->bytes_in_buffer) {
        remaining -= base->bytes_in_buffer;
        fillInput(cinfo);
    }
    base->next_input_byte += remaining;
    base->bytes_in_buffer -= remaining;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    JpegInput input{};
    jpeg_progress_mgr progress{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Everything that changes after setjmp, behind a pointer that does not.
struct JpegRead {
    PictureFormat format;
    std::vector<JSAMPLE> row;
    std::vector<uint8_t> rgb;
};

// The largest reduction that still leaves at least the pixels the screen
// shows of the picture once it is turned upright.
unsigned scaleDenominator(const PictureSink& sink, JDIMENSION width, JDIMENSION height, Orientation orientation) {
    if (width == 0 || height == 0 || width > JDIMENSION(kMaxPictureSide) || height > JDIMENSION(kMaxPictureSide))
        return 1;
    const bool turned = swapsSides(orientation);
    const PictureLayout layout =
        turned ? sink.layoutFor(int(height), int(width)) : sink.layoutFor(int(width), int(height));
    const JDIMENSION across = JDIMENSION(turned ? layout.height : layout.width);
    const JDIMENSION down = JDIMENSION(turned ? layout.width : layout.height);
    for (unsigned denominator : {8u, 4u, 2u}) {
        if ((width + denominator - 1) / denominator >= across && (height + denominator - 1) / denominator >= down)
            return denominator;
    }
    return 1;
}

// The orientation the first EXIF segment records (other APP1 segments carry XMP and the like).
Orientation orientationOf(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
        const std::span<const uint8_t> body(marker->data, marker->data_length);
        if (marker->marker == kExifMarker && isExif(body)) return exifOrientation(body);
    }
    return kAsStored;
}

// Adobe's CMYK JPEGs store the inks inverted: the colour is C * K, M * K, Y * K.
void cmykToRgb(const std::vector<JSAMPLE>& cmyk, std::vector<uint8_t>& rgb, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i) {
        unsigned c = cmyk[i * 4], m = cmyk[i * 4 + 1], y = cmyk[i * 4 + 2], k = cmyk[i * 4 + 3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        rgb[i * 3] = uint8_t((c * k + 127) / 255);
        rgb[i * 3 + 1] = uint8_t((m * k + 127) / 255);
        rgb[i * 3 + 2] = uint8_t((y * k + 127) / 255);
    }
}

}  // namespace

void readJpeg(ByteSource& source, PictureSink& sink) {
    const auto decoder = std::make_unique<Decompressor>();
    const auto state = std::make_unique<JpegRead>();
    jpeg_decompress_struct* const cinfo = &decoder->cinfo;
    cinfo->err = jpeg_std_error(&decoder->errors.base);
    decoder->errors.base.error_exit = failByJump;
    decoder->errors.base.emit_message = stopAtDamage;

    if (setjmp(decoder->errors.jump) != 0) {
        const int code = decoder->errors.base.msg_code;
        if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
            throw DecodeError("the picture needs too much memory to decode (" + std::to_string(cinfo->image_width) +
                              " x " + std::to_string(cinfo->image_height) + ")");
        throwCorrupt();
    }
    jpeg_create_decompress(cinfo);
    decoder->created = true;
    cinfo->mem->max_memory_to_use = kMemoryLimit;
    decoder->progress.progress_monitor = stopAtTooManyScans;
    cinfo->progress = &decoder->progress;
    decoder->input.source = &source;
    decoder->input.base.init_source = startInput;
    decoder->input.base.fill_input_buffer = fillInput;
    decoder->input.base.skip_input_data = skipInput;
    decoder->input.base.resync_to_restart = jpeg_resync_to_restart;
    decoder->input.base.term_source = endInput;
    cinfo->src = &decoder->input.base;
    jpeg_save_markers(cinfo, kExifMarker, kLongestMarker);

    jpeg_read_header(cinfo, TRUE);
    JpegRead& s = *state;
    s.format.shapeWidth = int(std::min<JDIMENSION>(cinfo->image_width, 0x7fffffff));
    s.format.shapeHeight = int(std::min<JDIMENSION>(cinfo->image_height, 0x7fffffff));
    s.format.orientation = orientationOf(*cinfo);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo->scale_num = 1;
    cinfo->scale_denom = scaleDenominator(sink, cinfo->image_width, cinfo->image_height, s.format.orientation);
    checkPictureSize(s.format.shapeWidth, s.format.shapeHeight);
    if (jpeg_has_multiple_scans(cinfo) &&
        uint64_t(cinfo->image_width) * cinfo->image_height > kMostPixelsPerByte * source.size())
        throwCorrupt();
    jpeg_calc_output_dimensions(cinfo);
    s.format.width = int(cinfo->output_width);
    s.format.height = int(cinfo->output_height);
    sink.begin(s.format);
    jpeg_start_decompress(cinfo);
    const std::size_t width = cinfo->output_width;
    s.row.resize(width * std::size_t(cinfo->output_components));
    s.rgb.resize(width * 3);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        JSAMPROW rows[] = {s.row.data()};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) throwCorrupt();
        if (cmyk) {
            cmykToRgb(s.row, s.rgb, width, cinfo->saw_Adobe_marker != 0);
            sink.colourRow(y, s.rgb);
        } else {
            sink.colourRow(y, {s.row.data(), width * 3});
        }
    }
}

}  // namespace common
