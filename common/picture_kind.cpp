// Telling the picture kinds apart by their first bytes, whatever the file is called.
#include <algorithm>
#include <array>

#include "common/picture_readers.h"

namespace common {

namespace {

bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// A PCX file has no real signature: its maker byte, a known version, an
// encoding of 0 or 1 and a bit depth of 1, 2, 4 or 8 together are as close as it gets.
bool looksLikePcx(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0x0A) return false;
    const uint8_t version = bytes[1], encoding = bytes[2], bits = bytes[3];
    const bool knownVersion = version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
    return knownVersion && encoding <= 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

}  // namespace

PictureKind pictureKindOf(std::span<const uint8_t> firstBytes) {
    if (startsWith(firstBytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return PictureKind::Png;
    if (startsWith(firstBytes, {'G', 'I', 'F', '8', '7', 'a'}) ||
        startsWith(firstBytes, {'G', 'I', 'F', '8', '9', 'a'}))
        return PictureKind::Gif;
    if (startsWith(firstBytes, {0xFF, 0xD8, 0xFF})) return PictureKind::Jpeg;
    if (startsWith(firstBytes, {'B', 'M'})) return PictureKind::Bmp;
    if (looksLikePcx(firstBytes)) return PictureKind::Pcx;
    return PictureKind::Unknown;
}

}  // namespace common
