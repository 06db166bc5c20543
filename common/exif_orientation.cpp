/*
 * Finds the camera's orientation in EXIF data. It checks the "Exif\0\0" prefix and reads the TIFF
 * block's byte order. It then follows the offset at byte 4 to the first directory and scans its
 * 12-byte entries for tag 0x0112. Every read is bounds-checked first, and any failure gives
 * kAsStored.
 */
#include "common/exif_orientation.h"

#include <algorithm>
#include <array>

namespace common {

namespace {

constexpr std::array<uint8_t, 6> kExifHeader = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr std::size_t kEntryBytes = 12;

// Numbers in the TIFF block, in the byte order its header names.
class TiffBlock {
public:
    explicit TiffBlock(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool readOrder() {
        // Requiring 8 bytes here makes the longWord(4) in exifOrientation safe.
        if (bytes_.size() < 8) return false;
        if (bytes_[0] == 'I' && bytes_[1] == 'I')
            bigEndian_ = false;
        else if (bytes_[0] == 'M' && bytes_[1] == 'M')
            bigEndian_ = true;
        else
            return false;
        return word(2) == 42;
    }
    // Compares count with the room left rather than adding at + count, which could overflow.
    bool holds(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    uint16_t word(std::size_t at) const {
        return bigEndian_ ? uint16_t(bytes_[at] << 8 | bytes_[at + 1]) : uint16_t(bytes_[at] | bytes_[at + 1] << 8);
    }
    uint32_t longWord(std::size_t at) const {
        // The two 16-bit halves are combined in the block's byte order; big-endian stores the high
        // half first.
        const uint32_t high = word(bigEndian_ ? at : at + 2), low = word(bigEndian_ ? at + 2 : at);
        return high << 16 | low;
    }

private:
    std::span<const uint8_t> bytes_;
    bool bigEndian_ = false;
};

}  // namespace

bool isExif(std::span<const uint8_t> segment) {
    return segment.size() >= kExifHeader.size() && std::equal(kExifHeader.begin(), kExifHeader.end(), segment.begin());
}

Orientation exifOrientation(std::span<const uint8_t> exif) {
    if (!isExif(exif)) return kAsStored;
    TiffBlock tiff(exif.subspan(kExifHeader.size()));
    if (!tiff.readOrder()) return kAsStored;
    // Offsets count from the start of the TIFF block, just after the 6-byte prefix.
    const std::size_t directory = tiff.longWord(4);
    if (!tiff.holds(directory, 2)) return kAsStored;
    const std::size_t entries = tiff.word(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = directory + 2 + i * kEntryBytes;
        // The stored entry count may claim more entries than the data holds; scanning stops at the
        // first entry that does not fit.
        if (!tiff.holds(at, kEntryBytes)) break;
        if (tiff.word(at) != kOrientationTag) continue;
        const uint16_t value = tiff.word(at + 8);
        // Only a SHORT with count 1 and a value from 1 to 8 counts. Such a value sits inline at
        // byte 8 of the entry. The first orientation entry decides the result, even when it is
        // invalid.
        const bool valid = tiff.word(at + 2) == kShortType && tiff.longWord(at + 4) == 1 && value >= 1 && value <= 8;
        return valid ? Orientation(value) : kAsStored;
    }
    return kAsStored;
}

}  // namespace common
