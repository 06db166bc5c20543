// Small encoders for the importer's fixtures: every test picture is made here,
// in memory, with the same libraries the importer reads with (BMP and PCX by hand).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace common::fixtures {

using Bytes = std::vector<uint8_t>;

struct IndexedFixture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;        // width * height
    std::array<uint8_t, 768> palette{};  // 8-bit red, green, blue
};

struct ColourFixture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
};

// A 320 x 200 picture using all 256 entries, with 8-bit components whose low bits are set.
IndexedFixture screenPattern();
// Top half one colour, bottom half another.
ColourFixture twoBands(int width, int height, std::array<uint8_t, 3> top, std::array<uint8_t, 3> bottom);

Bytes encodePng(const IndexedFixture& picture, bool interlaced = false);
Bytes encodePng(const ColourFixture& picture, bool interlaced = false);
Bytes encodeGif(const IndexedFixture& picture, bool interlaced = false);
Bytes encodeJpeg(const ColourFixture& picture, int quality = 90);
struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    int orientation = 0;  // an EXIF segment with this orientation (1..8); 0: none
};
Bytes encodeJpeg(const ColourFixture& picture, const JpegOptions& options);
Bytes encodeBmp(const IndexedFixture& picture);  // 8 bits, bottom-up
Bytes encodeBmp(const ColourFixture& picture);   // 24 bits, bottom-up
Bytes encodeBmpRle8(const IndexedFixture& picture);
// A bottom-up BMP around run-length data written by hand (bits 8: RLE8, 4: RLE4), palette of greys.
Bytes bmpWithRunLengthData(int width, int height, int bits, const Bytes& data);
Bytes encodePcx(const IndexedFixture& picture);  // 8 bits, palette at the end
Bytes encodePcx(const ColourFixture& picture);   // 24 bits in three planes
// 16 colours (indices 0..15, palette in the header): four 1-bit planes, or packed 4-bit pixels.
Bytes encodePcx16(const IndexedFixture& picture, bool planar);

// Damaged copies: a PNG whose header claims another size (its checksum made
// right again), a JPEG whose frame header does (baseline or progressive).
Bytes withPngSize(Bytes png, uint32_t width, uint32_t height);
Bytes withJpegSize(Bytes jpeg, unsigned width, unsigned height);

}  // namespace common::fixtures
