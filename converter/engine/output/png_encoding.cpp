// PNG encoding of the preview through libpng, into memory, so that the file
// can be written whole or not at all.
#include <png.h>

#include <array>
#include <vector>

#include "converter/engine/colour/base_colours.h"
#include "converter/engine/output/preview.h"

namespace quilton::engine {

namespace {

// Four bits a pixel hold any index into the 16-entry palette.
constexpr int kBitDepth = 4;

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The I/O pointer is the vector handed to png_set_write_fn, so every chunk libpng writes is
    // appended to `out`.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// Two pixels a byte, the left one in the high half.
std::vector<uint8_t> packedRows(const TextScreenPicture& picture) {
    // Odd widths round up: a width of 5 takes 3 bytes, and the last byte's low half stays 0.
    const std::size_t rowBytes = (std::size_t(picture.width) + 1) / 2;
    std::vector<uint8_t> packed(rowBytes * std::size_t(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Masked to 15 so each value is an index into the 16-entry palette.
            const uint8_t value = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] & 15;
            packed[std::size_t(y) * rowBytes + std::size_t(x / 2)] |= uint8_t(x % 2 == 0 ? value << 4 : value);
        }
    }
    return packed;
}

}  // namespace

common::Result<std::vector<uint8_t>> encodePreviewPng(const TextScreenPicture& picture) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> packed = packedRows(picture);
    const std::size_t rowBytes = (std::size_t(picture.width) + 1) / 2;
    std::vector<png_bytep> rows(std::size_t(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = packed.data() + y * rowBytes;
    std::array<png_color, 16> palette{};
    for (int n = 0; n < 16; ++n) {
        const TextColour8 c = textColourRgb(n);
        palette[std::size_t(n)] = png_color{png_byte(c.red), png_byte(c.green), png_byte(c.blue)};
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return common::outputFailure("the PNG encoder could not start");
    }
    // libpng reports errors by longjmp; everything with a destructor was made above.
    if (setjmp(png_jmpbuf(png))) {
        // On a longjmp both structures are freed, and the partly written bytes in `out` are
        // dropped with the failure.
        png_destroy_write_struct(&png, &info);
        return common::outputFailure("the PNG encoder failed");
    }
    // Output goes into memory rather than to a file, so a failure leaves nothing written.
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), kBitDepth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // The row pointers point into `packed`, which must stay alive until png_write_png returns.
    png_set_rows(png, info, rows.data());
    // The identity transform writes the packed rows as they are, with no libpng conversions.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace quilton::engine
