// JPEG through libjpeg-turbo. A large picture is decoded scaled down by the
// library (1/2, 1/4 or 1/8, still at least the size it takes on the screen),
// which bounds memory and makes big photographs fast. Library errors come back
// here by longjmp; a file that ends early is an error, not a grey bottom.
#include <jerror.h>
#include <stdio.h>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <array>
#include <csetjmp>
#include <memory>
#include <vector>

#include "common/picture_readers.h"

namespace common {

namespace {

// Memory the library may take for one picture. A progressive picture keeps
// all its coefficients (about 3 bytes a pixel in the usual 4:2:0, so some 85
// million pixels fit); beyond it, decoding stops with a message.
constexpr long kMemoryLimit = 256L << 20;
// A progressive picture with more scans than this is not a real picture.
constexpr int kMaxScans = 1000;

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failByJump(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

void ignoreMessage(j_common_ptr, int) {}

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

// The largest reduction that still leaves at least the pixels the screen shows.
unsigned scaleDenominator(const PictureSink& sink, JDIMENSION width, JDIMENSION height) {
    if (width == 0 || height == 0 || width > JDIMENSION(kMaxPictureSide) || height > JDIMENSION(kMaxPictureSide))
        return 1;
    const PictureLayout layout = sink.layoutFor(int(width), int(height));
    for (unsigned denominator : {8u, 4u, 2u}) {
        if ((width + denominator - 1) / denominator >= JDIMENSION(layout.width) &&
            (height + denominator - 1) / denominator >= JDIMENSION(layout.height))
            return denominator;
    }
    return 1;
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
    decoder->errors.base.emit_message = ignoreMessage;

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

    jpeg_read_header(cinfo, TRUE);
    JpegRead& s = *state;
    s.format.shapeWidth = int(std::min<JDIMENSION>(cinfo->image_width, 0x7fffffff));
    s.format.shapeHeight = int(std::min<JDIMENSION>(cinfo->image_height, 0x7fffffff));
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo->scale_num = 1;
    cinfo->scale_denom = scaleDenominator(sink, cinfo->image_width, cinfo->image_height);
    checkPictureSize(s.format.shapeWidth, s.format.shapeHeight);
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
