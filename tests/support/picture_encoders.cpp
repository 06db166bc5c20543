/*
 * Encodes fixture pictures into PNG, GIF, JPEG, BMP and PCX bytes entirely in memory. The library
 * encoders write through callbacks or a memory destination into a byte vector, while BMP and PCX
 * headers, palettes and runs are laid out by hand with little-endian helpers. Two pattern builders
 * make the pictures, and two damagers rewrite the size fields of finished PNG or JPEG bytes.
 */
#include "tests/support/picture_encoders.h"

#include <stdio.h>  // jpeglib.h needs FILE and size_t declared first
#include <zlib.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace common::fixtures {

namespace {

// Writes little-endian, as BMP fields need: 0x1234 becomes 34 12.
void put16(Bytes& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Writes the low half first, so 0x12345678 comes out as 78 56 34 12.
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// libpng calls this with each piece of output; the io pointer is the vector passed to
// png_set_write_fn.
void appendToBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void flushNothing(png_structp) {}

Bytes writePng(int width, int height, int colourType, const uint8_t* pixels, int bytesPerPixel,
               const std::array<uint8_t, 768>* palette, bool interlaced) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here; the structs are freed before the failure
    // becomes an exception.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png fixture");
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    // Eight bits per sample for both the palette kind and the RGB kind.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette != nullptr) {
        // All 256 entries are written, whatever indices the picture uses, by expanding the flat
        // 768-byte array into triples.
        std::array<png_color, 256> entries{};
        for (std::size_t i = 0; i < 256; ++i)
            entries[i] = {(*palette)[i * 3], (*palette)[i * 3 + 1], (*palette)[i * 3 + 2]};
        png_set_PLTE(png, info, entries.data(), 256);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // The rows point into the caller's pixels rather than a copy, so the pixels must outlive
    // png_write_png; row y starts at y * width * bytesPerPixel.
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] =
            const_cast<png_bytep>(pixels + std::size_t(y) * std::size_t(width) * std::size_t(bytesPerPixel));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// giflib's output callback appends to the vector passed to EGifOpen and reports every byte as
// written.
int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Run-length encodes one scanline: a run of up to 63 equal bytes becomes a count byte 0xC0 | run
// followed by the value. A lone byte with both top bits set also needs a count, or it would read
// as one. Three 7s give C3 07, a single C5 gives C1 C5, and a single 07 stays 07.
void pcxRun(Bytes& out, const uint8_t* line, std::size_t length) {
    for (std::size_t i = 0; i < length;) {
        std::size_t run = 1;
        while (i + run < length && run < 63 && line[i + run] == line[i]) ++run;
        if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

// Fills a 128-byte header. Width and height are stored as the last pixel coordinate,
// little-endian, so a 320-wide picture stores 319 as 3F 01; the plane count goes at 65 and bytes
// per line at 66.
Bytes pcxHeader(int width, int height, int planes, int bytesPerLine, int bits = 8) {
    Bytes out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = uint8_t(bits);
    out[8] = uint8_t(width - 1);
    out[9] = uint8_t((width - 1) >> 8);
    out[10] = uint8_t(height - 1);
    out[11] = uint8_t((height - 1) >> 8);
    out[65] = uint8_t(planes);
    out[66] = uint8_t(bytesPerLine);
    out[67] = uint8_t(bytesPerLine >> 8);
    out[68] = 1;
    return out;
}

// Writes the 14-byte file header and the 40-byte info header. Pixel data starts after these and
// the palette's 4 bytes per entry, so 256 entries put it at offset 1078, and the file size is that
// offset plus dataSize.
Bytes bmpHeaders(int width, int height, int bits, uint32_t compression, uint32_t paletteEntries, uint32_t dataSize) {
    Bytes out;
    const uint32_t dataOffset = 14 + 40 + paletteEntries * 4;
    out.push_back('B');
    out.push_back('M');
    put32(out, dataOffset + dataSize);
    put32(out, 0);
    put32(out, dataOffset);
    put32(out, 40);
    put32(out, uint32_t(width));
    // A positive height marks the rows as stored bottom-up.
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, unsigned(bits));
    put32(out, compression);
    put32(out, dataSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, paletteEntries);
    put32(out, 0);
    return out;
}

// Each entry goes out as blue, green, red and a zero byte, the reverse of the fixture's order.
void bmpPalette(Bytes& out, const std::array<uint8_t, 768>& palette) {
    for (std::size_t i = 0; i < 256; ++i) {
        out.push_back(palette[i * 3 + 2]);
        out.push_back(palette[i * 3 + 1]);
        out.push_back(palette[i * 3]);
        out.push_back(0);
    }
}

}  // namespace

// Index (7x + 13y) % 256: row 0 alone holds every index, since 7 is odd and 320 exceeds 256; pixel
// (1, 1) is 20.
IndexedFixture screenPattern() {
    IndexedFixture picture{320, 200, std::vector<uint8_t>(320 * 200), {}};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture.indices[std::size_t(y * 320 + x)] = uint8_t((x * 7 + y * 13) % 256);
    // Entry i has red i, green 255 - i and blue (37i + 3) % 256, so odd values appear in every
    // component.
    for (std::size_t i = 0; i < 256; ++i) {
        picture.palette[i * 3] = uint8_t(i);
        picture.palette[i * 3 + 1] = uint8_t(255 - i);
        picture.palette[i * 3 + 2] = uint8_t((i * 37 + 3) % 256);
    }
    return picture;
}

ColourFixture twoBands(int width, int height, std::array<uint8_t, 3> top, std::array<uint8_t, 3> bottom) {
    ColourFixture picture{width, height, std::vector<uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    // Rows before height / 2 take the top colour: a height of 5 gives two top rows and three
    // bottom ones.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                picture.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + c] =
                    y < height / 2 ? top[c] : bottom[c];
    return picture;
}

Bytes encodePng(const IndexedFixture& picture, bool interlaced) {
    return writePng(picture.width, picture.height, PNG_COLOR_TYPE_PALETTE, picture.indices.data(), 1, &picture.palette,
                    interlaced);
}

Bytes encodePng(const ColourFixture& picture, bool interlaced) {
    return writePng(picture.width, picture.height, PNG_COLOR_TYPE_RGB, picture.rgb.data(), 3, nullptr, interlaced);
}

Bytes encodeGif(const IndexedFixture& picture, bool interlaced) {
    Bytes out;
    int error = 0;
    // The writer appends into out through appendGif, and the global map of 256 colours is built
    // from the palette triples.
    GifFileType* gif = EGifOpen(&out, appendGif, &error);
    std::array<GifColorType, 256> colours{};
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {picture.palette[i * 3], picture.palette[i * 3 + 1], picture.palette[i * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // Eight bits of colour resolution, background 0 and the global map; the image covers the whole
    // screen with no local map.
    EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, interlaced, nullptr);
    std::vector<int> order;
    // Lines are written in the order given, so an interlaced image is fed the four passes: every
    // eighth row from 0, every eighth from 4, every fourth from 2, every second from 1. Height 8
    // gives 0, 4, 2, 6, 1, 3, 5, 7.
    if (interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < picture.height; y += step) order.push_back(y);
    } else {
        for (int y = 0; y < picture.height; ++y) order.push_back(y);
    }
    for (int y : order)
        EGifPutLine(gif, const_cast<GifPixelType*>(&picture.indices[std::size_t(y) * std::size_t(picture.width)]),
                    picture.width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// A quality-only call: baseline, with no EXIF segment.
Bytes encodeJpeg(const ColourFixture& picture, int quality) { return encodeJpeg(picture, JpegOptions{quality}); }

namespace {

// "Exif\0\0", a big-endian TIFF header and one directory holding the orientation.
Bytes exifSegment(int orientation) {
    return Bytes{'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
                 8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, uint8_t(orientation),
                 0,   0,   0,   0,    0,    0};
}

}  // namespace

Bytes encodeJpeg(const ColourFixture& picture, const JpegOptions& options) {
    const int quality = options.quality;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and grows it as it writes; size holds the final length, and the
    // buffer is freed once copied into out.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Defaults come first because they reset the scan setup, and quality and progression are set
    // on top; TRUE limits the quantisation tables to the baseline range.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // The APP1 marker has to go after jpeg_start_compress and before the first scanline.
    if (options.orientation != 0) {
        const Bytes exif = exifSegment(options.orientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), unsigned(exif.size()));
    }
    // Each row is handed over where it lies in rgb; next_scanline advances as rows are accepted.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(&picture.rgb[std::size_t(cinfo.next_scanline) * std::size_t(picture.width) * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes encodeBmp(const IndexedFixture& picture) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 is stored in 8, with three
    // zero bytes.
    const std::size_t stride = (std::size_t(picture.width) + 3) / 4 * 4;
    Bytes out = bmpHeaders(picture.width, picture.height, 8, 0, 256, uint32_t(stride * std::size_t(picture.height)));
    bmpPalette(out, picture.palette);
    // Rows go out last to first, to match the bottom-up height.
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto* row = &picture.indices[std::size_t(y) * std::size_t(picture.width)];
        out.insert(out.end(), row, row + picture.width);
        out.resize(out.size() + stride - std::size_t(picture.width), 0);
    }
    return out;
}

Bytes encodeBmp(const ColourFixture& picture) {
    // Three bytes a pixel, padded: width 5 takes 15 bytes, stored in 16.
    const std::size_t stride = (std::size_t(picture.width) * 3 + 3) / 4 * 4;
    Bytes out = bmpHeaders(picture.width, picture.height, 24, 0, 0, uint32_t(stride * std::size_t(picture.height)));
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto* p = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
        out.resize(out.size() + stride - std::size_t(picture.width) * 3, 0);
    }
    return out;
}

// Writes only encoded runs: a count from 1 to 255 and the index. A row ends with 0 0 and the
// bitmap with 0 1, so a row of 300 equal pixels becomes 255 v, 45 v, 0 0.
Bytes encodeBmpRle8(const IndexedFixture& picture) {
    Bytes data;
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto* row = &picture.indices[std::size_t(y) * std::size_t(picture.width)];
        for (int x = 0; x < picture.width;) {
            int run = 1;
            while (x + run < picture.width && run < 255 && row[x + run] == row[x]) ++run;
            data.insert(data.end(), {uint8_t(run), row[x]});
            x += run;
        }
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    // The headers are built after the data because the data size is only known once the data is
    // encoded; compression 1 marks RLE8.
    Bytes out = bmpHeaders(picture.width, picture.height, 8, 1, 256, uint32_t(data.size()));
    bmpPalette(out, picture.palette);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes bmpWithRunLengthData(int width, int height, int bits, const Bytes& data) {
    // 8 bits give 256 entries and compression 1, 4 bits give 16 entries and compression 2; entry i
    // is the grey (i, i, i).
    const uint32_t entries = 1u << bits;
    Bytes out = bmpHeaders(width, height, bits, bits == 8 ? 1 : 2, entries, uint32_t(data.size()));
    for (uint32_t i = 0; i < entries; ++i) out.insert(out.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes encodePcx(const IndexedFixture& picture) {
    // Bytes per line are rounded up to even: width 5 uses 6, and the extra byte stays zero and is
    // encoded with the row.
    const int bytesPerLine = (picture.width + 1) / 2 * 2;
    Bytes out = pcxHeader(picture.width, picture.height, 1, bytesPerLine);
    std::vector<uint8_t> line(std::size_t(bytesPerLine), 0);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.indices[std::size_t(y) * std::size_t(picture.width)], picture.width, line.begin());
        pcxRun(out, line.data(), line.size());
    }
    // After the runs come a marker byte and the full 768-byte palette in fixture order, 8 bits a
    // component.
    out.push_back(0x0C);
    out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    return out;
}

Bytes encodePcx(const ColourFixture& picture) {
    const int bytesPerLine = (picture.width + 1) / 2 * 2;
    Bytes out = pcxHeader(picture.width, picture.height, 3, bytesPerLine);
    // One scanline holds the red plane, then green, then blue, each bytesPerLine long, and the
    // whole line is run-encoded as one piece.
    std::vector<uint8_t> line(std::size_t(bytesPerLine) * 3, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                line[c * std::size_t(bytesPerLine) + std::size_t(x)] =
                    picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3 + c];
        pcxRun(out, line.data(), line.size());
    }
    return out;
}

Bytes encodePcx16(const IndexedFixture& picture, bool planar) {
    const int planes = planar ? 4 : 1;
    // Planar lines hold one bit per pixel in each plane, so width 10 needs 2 bytes; packed lines
    // hold two pixels a byte, so width 5 needs 3.
    const int bytesPerLine = planar ? (picture.width + 7) / 8 : (picture.width + 1) / 2;
    Bytes out = pcxHeader(picture.width, picture.height, planes, bytesPerLine, planar ? 1 : 4);
    // The first 16 palette triples go into the header at offset 16.
    std::copy_n(picture.palette.begin(), 48, out.begin() + 16);
    std::vector<uint8_t> line(std::size_t(bytesPerLine * planes));
    for (int y = 0; y < picture.height; ++y) {
        // The line is cleared for each row because pixels are ORed into it.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < picture.width; ++x) {
            const unsigned index = picture.indices[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
            if (!planar) {
                // Even pixels take the high nibble: indices 3 and 9 at x 0 and 1 make 0x39.
                line[std::size_t(x / 2)] |= uint8_t(x % 2 == 0 ? index << 4 : index);
                continue;
            }
            // Bit p of the index sets plane p, with the leftmost pixel in the high bit: index 5 at
            // x 9 sets 0x40 in byte 1 of planes 0 and 2.
            for (int p = 0; p < 4; ++p)
                if ((index >> p) & 1) line[std::size_t(p * bytesPerLine + x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        pcxRun(out, line.data(), line.size());
    }
    return out;
}

// Expects the IHDR chunk right after the 8-byte signature: its type at 12, width and height
// big-endian at 16 and 20, and at 29 a CRC over the type and 13 data bytes, 17 bytes from offset
// 12.
Bytes withPngSize(Bytes png, uint32_t width, uint32_t height) {
    for (std::size_t i = 0; i < 4; ++i) {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[12], 17);
    for (std::size_t i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// The start-of-frame segment holds the height and width at offsets 5 and 7.
Bytes withJpegSize(Bytes jpeg, unsigned width, unsigned height) {
    // Scanning starts past the first two bytes and stops so that i + 8 stays inside. Only the
    // first frame marker found is changed, and nothing changes if none is found.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

}  // namespace common::fixtures
