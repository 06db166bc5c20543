// Our own BMP reader: 1, 2, 4 and 8 bits with a palette (RLE4 and RLE8 too),
// 16 and 32 bits with or without bit-field masks, 24 bits; bottom-up and
// top-down. Rows are read one at a time, straight from the file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "common/picture_readers.h"

namespace common {

namespace {

// Compression codes as the header stores them. checkKind accepts kRle8 only with 8 bits, kRle4
// only with 4 bits, and the two bit-field codes only with 16 or 32 bits.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// Holds what readHeader takes from the file and info headers. The height is always positive here,
// with topDown set when the file stored it negative. masks is filled for every 16- and 32-bit
// picture, even one without bit-field compression.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    // These are 64-bit so that negating a stored height of INT32_MIN cannot overflow.
    int64_t width = 0, height = 0;
    unsigned bits = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    std::array<uint32_t, 3> masks{};
    bool topDown = false;
};

// One colour channel held in a bit-field: where it sits and how wide it is.
struct Channel {
    unsigned shift = 0;
    uint32_t maximum = 0;
    // For example, mask 0x03E0 gives shift 5 and five one-bits, so maximum is 31. Only the lowest
    // run of ones counts. A zero mask leaves maximum 0. The min keeps the shift defined for an
    // all-ones mask.
    explicit Channel(uint32_t mask) {
        if (mask == 0) return;
        shift = unsigned(std::countr_zero(mask));
        maximum = (uint32_t(1) << std::min(31, std::countr_one(mask >> shift))) - 1;
    }
    // Scales the field to 0..255: 31 of 31 gives 255, and 16 of 31 gives 4080 / 31 = 131. The
    // 64-bit product cannot overflow when maximum is near 2^31.
    uint8_t of(uint32_t pixel) const {
        if (maximum == 0) return 0;
        return uint8_t(uint64_t((pixel >> shift) & maximum) * 255 / maximum);
    }
};

[[noreturn]] void unsupported(const std::string& what) {
    throw DecodeError("this kind of BMP is not supported (" + what + ")");
}

// The first 18 bytes are the 14-byte file header and the info header's own size. The rest of the
// info header is read only once that size is known to be one of the listed sizes, so it always
// fits the 138-byte buffer.
BmpHeader readHeader(ByteSource& source) {
    std::array<uint8_t, 14 + 124> bytes{};
    if (!source.readExactly({bytes.data(), 18})) throwCorrupt();
    BmpHeader header;
    header.dataOffset = littleEndian32(&bytes[10]);
    header.headerSize = littleEndian32(&bytes[14]);
    const uint32_t size = header.headerSize;
    constexpr std::array<uint32_t, 7> kKnownSizes{12, 40, 52, 56, 64, 108, 124};
    if (std::find(kKnownSizes.begin(), kKnownSizes.end(), size) == kKnownSizes.end()) throwCorrupt();
    if (!source.readExactly({bytes.data() + 18, size - 4})) throwCorrupt();
    const uint8_t* info = &bytes[14];
    // The 12-byte header has 16-bit unsigned sides, so topDown stays false. It has no compression
    // field and no masks.
    if (size == 12) {
        header.width = littleEndian16(info + 4);
        header.height = littleEndian16(info + 6);
        header.bits = littleEndian16(info + 10);
        return header;
    }
    // The cast to int32_t lets a negative height mark a top-down picture.
    header.width = int32_t(littleEndian32(info + 4));
    header.height = int32_t(littleEndian32(info + 8));
    header.bits = littleEndian16(info + 14);
    header.compression = littleEndian32(info + 16);
    header.coloursUsed = littleEndian32(info + 32);
    if (header.compression == kBitFields || header.compression == kAlphaBitFields) {
        // A 40-byte header has no room for the masks, so the three masks follow it in the file and
        // are read next. Larger headers hold them at offset 40.
        if (size >= 52) {
            for (std::size_t c = 0; c < 3; ++c) header.masks[c] = littleEndian32(info + 40 + c * 4);
        } else {
            std::array<uint8_t, 12> masks{};
            if (!source.readExactly(masks)) throwCorrupt();
            for (std::size_t c = 0; c < 3; ++c) header.masks[c] = littleEndian32(&masks[c * 4]);
        }
    } else if (header.bits == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (header.bits == 32) {
        header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    if (header.height < 0) {
        header.topDown = true;
        header.height = -header.height;
    }
    return header;
}

void checkKind(const BmpHeader& header) {
    const unsigned bits = header.bits;
    const uint32_t compression = header.compression;
    const bool indexed = bits == 1 || bits == 2 || bits == 4 || bits == 8;
    if (!indexed && bits != 16 && bits != 24 && bits != 32) unsupported(std::to_string(bits) + " bits a pixel");
    const bool fits = compression == kRgb || (compression == kRle8 && bits == 8) ||
                      (compression == kRle4 && bits == 4) ||
                      ((compression == kBitFields || compression == kAlphaBitFields) && (bits == 16 || bits == 32));
    if (!fits) unsupported("compression " + std::to_string(compression) + " with " + std::to_string(bits) + " bits");
}

// Entries are 3 bytes after a 12-byte header and 4 bytes otherwise, stored blue first, and are
// turned into RGB triples here. The count is 2^bits, cut to coloursUsed when that is nonzero and
// smaller: 8 bits with coloursUsed 16 reads 16 entries. The palette is read where the header
// ended, before the seek to dataOffset.
void readPalette(ByteSource& source, const BmpHeader& header, PictureFormat& format) {
    const std::size_t entrySize = header.headerSize == 12 ? 3 : 4;
    std::size_t count = std::size_t(1) << header.bits;
    if (header.coloursUsed != 0 && header.coloursUsed < count) count = header.coloursUsed;
    std::vector<uint8_t> entries(count * entrySize);
    if (!source.readExactly(entries)) throwCorrupt();
    for (std::size_t i = 0; i < count; ++i) {
        format.palette[i * 3] = entries[i * entrySize + 2];
        format.palette[i * 3 + 1] = entries[i * entrySize + 1];
        format.palette[i * 3 + 2] = entries[i * entrySize];
    }
}

int rowOnScreen(const BmpHeader& header, int64_t line) { return int(header.topDown ? line : header.height - 1 - line); }

void readUncompressed(ByteSource& source, const BmpHeader& header, PictureSink& sink) {
    const auto width = std::size_t(header.width);
    // Each stored row is padded to a multiple of 4 bytes: width 10 at 24 bits is 240 bits, so (240
    // + 31) / 32 * 4 = 32 bytes.
    const std::size_t stride = (width * header.bits + 31) / 32 * 4;
    std::vector<uint8_t> row(stride), pixels(width * (header.bits <= 8 ? 1 : 3));
    const std::array<Channel, 3> channels{Channel(header.masks[0]), Channel(header.masks[1]), Channel(header.masks[2])};
    for (int64_t line = 0; line < header.height; ++line) {
        if (!source.readExactly(row)) throwCorrupt();
        const int y = rowOnScreen(header, line);
        if (header.bits <= 8) {
            // Indices are packed high bits first. At 4 bits, perByte is 2, so x 3 reads row[1]
            // with shift 8 - 4 * 2 = 0, which is its low nibble.
            const unsigned perByte = 8 / header.bits, mask = (1u << header.bits) - 1;
            for (std::size_t x = 0; x < width; ++x) {
                const unsigned shift = 8 - header.bits * (unsigned(x % perByte) + 1);
                pixels[x] = uint8_t((row[x / perByte] >> shift) & mask);
            }
            sink.indexedRow(y, pixels);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            // 24-bit pixels are stored blue, green, red and are reversed to RGB.
            if (header.bits == 24) {
                pixels[x * 3] = row[x * 3 + 2];
                pixels[x * 3 + 1] = row[x * 3 + 1];
                pixels[x * 3 + 2] = row[x * 3];
                continue;
            }
            const uint32_t value = header.bits == 16 ? littleEndian16(&row[x * 2]) : littleEndian32(&row[x * 4]);
            for (std::size_t c = 0; c < 3; ++c) pixels[x * 3 + c] = channels[c].of(value);
        }
        sink.colourRow(y, pixels);
    }
}

// Run-length data: pairs of (count, index) or escapes for the end of a line,
// the end of the picture, a jump, or a stretch of literal indices. Pixels a
// jump passes over keep index 0.
void readRunLength(ByteSource& source, const BmpHeader& header, PictureSink& sink) {
    const bool nibbles = header.compression == kRle4;
    const auto width = std::size_t(header.width);
    // row is cleared to index 0 after each line, so a pixel that a line or a jump never sets stays
    // 0.
    std::vector<uint8_t> row(width, 0);
    ByteReader in(source, source.size());
    int64_t line = 0;
    std::size_t x = 0;
    // Indices past the width are dropped, but x still advances, so a long run cannot write outside
    // row.
    auto put = [&](unsigned index) {
        if (x < width) row[x] = uint8_t(index);
        ++x;
    };
    auto endLine = [&] {
        if (line < header.height) sink.indexedRow(rowOnScreen(header, line), row);
        std::fill(row.begin(), row.end(), 0);
        ++line;
        x = 0;
    };
    // blankLine does not check the height itself; every caller loops only while line < height.
    auto blankLine = [&] {
        sink.plainRow(rowOnScreen(header, line), 0);
        ++line;
    };
    auto nextByte = [&] {
        const int value = in.next();
        if (value < 0) throwCorrupt();
        return unsigned(value);
    };
    while (line < header.height) {
        // Every record starts with two bytes. Running out of data before all rows are done throws
        // through nextByte.
        const unsigned count = nextByte(), value = nextByte();
        if (count > 0) {
            // An RLE4 run alternates the two nibbles of value: count 5 with value 0x12 gives 1, 2,
            // 1, 2, 1.
            for (unsigned i = 0; i < count; ++i) put(nibbles ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {
            endLine();
        } else if (value == 1) {
            endLine();
            while (line < header.height) blankLine();
        } else if (value == 2) {
            // For example, at x 3 the jump (2, 3) ends the current line, sends two blank lines,
            // and starts the next line at column 5. With down 0, only x moves.
            const unsigned right = nextByte(), down = nextByte();
            const std::size_t column = x + right;
            if (down > 0) endLine();
            for (unsigned i = 1; i < down && line < header.height; ++i) blankLine();
            x = column;
        } else {
            // A literal stretch in RLE4 packs two indices a byte: value 5 reads 3 bytes, and the
            // check skips the last low nibble. A stretch with an odd byte count is followed by one
            // padding byte.
            const unsigned bytes = nibbles ? (value + 1) / 2 : value;
            for (unsigned i = 0; i < bytes; ++i) {
                const unsigned byte = nextByte();
                if (!nibbles) {
                    put(byte);
                } else {
                    put(byte >> 4);
                    if (i * 2 + 1 < value) put(byte & 15);
                }
            }
            if (bytes % 2 == 1) nextByte();
        }
    }
}

}  // namespace

// The steps run in order: header, kind check, sides, palette, begin, then a seek to dataOffset.
// The offset is taken from start, so a BMP that begins partway into the source is still read
// correctly.
void readBmp(ByteSource& source, PictureSink& sink) {
    const uint64_t start = source.position();
    const BmpHeader header = readHeader(source);
    checkKind(header);
    if (header.width < 0) throwCorrupt();
    // Each side is clamped to INT32_MAX before the conversion to int, so a side too large for an
    // int still reaches checkPictureSize as a large value.
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide)
        checkPictureSize(int(std::min<int64_t>(header.width, INT32_MAX)),
                         int(std::min<int64_t>(header.height, INT32_MAX)));
    PictureFormat format;
    format.width = int(header.width);
    format.height = int(header.height);
    format.indexed = header.bits <= 8;
    if (format.indexed) readPalette(source, header, format);
    sink.begin(format);
    if (!source.seek(start + header.dataOffset)) throwCorrupt();
    if (header.compression == kRle8 || header.compression == kRle4)
        readRunLength(source, header, sink);
    else
        readUncompressed(source, header, sink);
}

}  // namespace common
