// Our own PCX reader: 8 bits with the 256-colour palette at the end of the
// file, 24 bits in three planes (a fourth plane is ignored), 16 colours as
// four 1-bit planes or packed 4-bit pixels, and black and white. Run-length
// data is decoded a scan line at a time; a run may cross from one line to the next.
#include <array>
#include <string>
#include <vector>

#include "common/picture_readers.h"

namespace common {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kEndPaletteSize = 769;  // a 0x0C byte, then 256 x RGB
constexpr uint8_t kEndPaletteMark = 0x0C;

// The 16 colours of an EGA card as it starts, for files that carry no palette.
constexpr std::array<uint32_t, 16> kStandardColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// A header version byte of 3 means the header's 16-colour palette is not used.
constexpr uint8_t kVersionWithoutPalette = 3;

enum class Layout { Indexed8, Colour24, Planar, Packed4, BlackAndWhite };

// Turns the image data into fixed-length scan lines; repeat_ and value_ persist between read
// calls, so the unused part of a run is used up by the next line.
class ScanLines {
public:
    // `end` is the offset past the last image byte; for 8-bit files the caller passes the start of
    // the end palette.
    ScanLines(ByteSource& source, uint64_t end, bool runLength) : in_(source, end), runLength_(runLength) {}
    // Fills `line`; false when the data ends first.
    bool read(std::vector<uint8_t>& line) {
        for (uint8_t& byte : line) {
            // A loop rather than a single fetch, because a run byte with count 0 (0xC0) leaves
            // repeat_ at 0 and has to be skipped.
            while (repeat_ == 0)
                if (!fetch()) return false;
            byte = value_;
            --repeat_;
        }
        return true;
    }

private:
    // The next run (a single byte is a run of one); false at the end of the data.
    bool fetch() {
        const int value = in_.next();
        if (value < 0) return false;
        // Without run-length coding, or when the top two bits are not both set, the byte is a
        // literal; under run-length coding a value of 0xC0 or more can therefore only appear as a
        // run.
        if (!runLength_ || (value & 0xC0) != 0xC0) {
            repeat_ = 1;
            value_ = uint8_t(value);
            return true;
        }
        const int repeated = in_.next();
        // A run marker with no value byte after it counts as the end of the data.
        if (repeated < 0) return false;
        // The low six bits are the count, 0 to 63: 0xC5 followed by 0x20 yields five bytes of
        // 0x20.
        repeat_ = unsigned(value & 0x3F);
        value_ = uint8_t(repeated);
        return true;
    }

    ByteReader in_;
    bool runLength_;
    unsigned repeat_ = 0;
    uint8_t value_ = 0;
};

// Chooses the decoding from bits per pixel in a plane and the plane count; four 8-bit planes
// decode like three, and any other pairing throws.
Layout layoutOf(unsigned bits, unsigned planes) {
    if (bits == 8 && planes == 1) return Layout::Indexed8;
    if (bits == 8 && (planes == 3 || planes == 4)) return Layout::Colour24;
    if (bits == 1 && planes == 1) return Layout::BlackAndWhite;
    if (bits == 1 && planes >= 2 && planes <= 4) return Layout::Planar;
    if (bits == 4 && planes == 1) return Layout::Packed4;
    throw DecodeError("this kind of PCX is not supported (" + std::to_string(bits) + " bits in " +
                      std::to_string(planes) + " planes)");
}

// Requires room for the header and the 769-byte end palette after `start`, reads the last 769
// bytes, checks the 0x0C mark and copies the 768 RGB bytes unchanged. It then seeks back to the
// first byte after the header, because reading the palette moved the position and ScanLines reads
// on from it; any failure is reported as corrupt.
void readEndPalette(ByteSource& source, uint64_t start, PictureFormat& format) {
    std::array<uint8_t, kEndPaletteSize> bytes{};
    if (source.size() < start + kHeaderSize + kEndPaletteSize || !source.seek(source.size() - kEndPaletteSize) ||
        !source.readExactly(bytes) || bytes[0] != kEndPaletteMark)
        throwCorrupt();
    std::copy(bytes.begin() + 1, bytes.end(), format.palette.begin());
    if (!source.seek(start + kHeaderSize)) throwCorrupt();
}

void setSixteenColours(const std::array<uint8_t, kHeaderSize>& header, PictureFormat& format) {
    for (std::size_t i = 0; i < 16; ++i) {
        if (header[1] == kVersionWithoutPalette) {
            for (std::size_t c = 0; c < 3; ++c)
                format.palette[i * 3 + c] = uint8_t(kStandardColours[i] >> (16 - 8 * c));
        } else {
            // The header palette is 48 bytes at offset 16, three per entry.
            for (std::size_t c = 0; c < 3; ++c) format.palette[i * 3 + c] = header[16 + i * 3 + c];
        }
    }
}

}  // namespace

void readPcx(ByteSource& source, PictureSink& sink) {
    // The header may start at any position in the source; the image data follows 128 bytes after
    // it.
    const uint64_t start = source.position();
    std::array<uint8_t, kHeaderSize> header{};
    if (!source.readExactly(header)) throwCorrupt();
    const unsigned bits = header[3], planes = header[65];
    // The bounds are inclusive: xMin 0 and xMax 319 give a width of 320.
    const int xMin = littleEndian16(&header[4]), yMin = littleEndian16(&header[6]);
    const int xMax = littleEndian16(&header[8]), yMax = littleEndian16(&header[10]);
    const std::size_t bytesPerPlaneLine = littleEndian16(&header[66]);
    // The layout is chosen before the bounds are checked, so an unsupported kind is reported as
    // such rather than as corruption.
    const Layout layout = layoutOf(bits, planes);
    if (xMax < xMin || yMax < yMin) throwCorrupt();

    PictureFormat format;
    format.width = xMax - xMin + 1;
    format.height = yMax - yMin + 1;
    const auto width = std::size_t(format.width);
    // Each plane line must hold its pixels' bits rounded up to whole bytes: 13 one-bit pixels need
    // 2 bytes, 320 eight-bit pixels need 320.
    if (bytesPerPlaneLine < (width * bits + 7) / 8) throwCorrupt();
    format.indexed = layout != Layout::Colour24;
    uint64_t dataEnd = source.size();
    if (layout == Layout::Indexed8) {
        readEndPalette(source, start, format);
        dataEnd = source.size() - kEndPaletteSize;
    } else if (layout == Layout::BlackAndWhite) {
        // Entry 1 becomes white (255, 255, 255); the other entries keep the values PictureFormat
        // gives them.
        std::fill(format.palette.begin() + 3, format.palette.begin() + 6, uint8_t(255));
    } else if (layout != Layout::Colour24) {
        setSixteenColours(header, format);
    }
    // The sink gets the size and palette before any row.
    sink.begin(format);

    // Only an encoding byte of 1 means run-length data; any other value is read as raw bytes.
    ScanLines lines(source, dataEnd, header[2] == 1);
    // One scan line holds every plane's line back to back, each including its padding bytes.
    std::vector<uint8_t> line(bytesPerPlaneLine * planes);
    std::vector<uint8_t> pixels(width * (layout == Layout::Colour24 ? 3 : 1));
    for (int y = 0; y < format.height; ++y) {
        if (!lines.read(line)) throwCorrupt();
        for (std::size_t x = 0; x < width; ++x) {
            switch (layout) {
                case Layout::Indexed8: pixels[x] = line[x]; break;
                case Layout::Colour24:
                    // Plane c holds component c for the whole line, so pixel x's green is at
                    // bytesPerPlaneLine + x.
                    for (std::size_t c = 0; c < 3; ++c) pixels[x * 3 + c] = line[c * bytesPerPlaneLine + x];
                    break;
                // The high nibble comes first: a byte 0x3A gives pixel 3 and then pixel 10.
                case Layout::Packed4: pixels[x] = uint8_t(x % 2 == 0 ? line[x / 2] >> 4 : line[x / 2] & 15); break;
                case Layout::BlackAndWhite:
                case Layout::Planar: {
                    unsigned index = 0;
                    for (unsigned p = 0; p < planes; ++p)
                        index |= unsigned((line[p * bytesPerPlaneLine + x / 8] >> (7 - x % 8)) & 1) << p;
                    pixels[x] = uint8_t(index);
                    break;
                }
            }
        }
        if (format.indexed)
            sink.indexedRow(y, pixels);
        else
            sink.colourRow(y, pixels);
    }
}

}  // namespace common
