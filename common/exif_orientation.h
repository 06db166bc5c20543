// The orientation a camera records in a picture's EXIF data: how the stored
// rows are to be turned to show the picture upright.
#pragma once

#include <cstdint>
#include <span>

#include "common/picture_fit.h"

namespace common {

// Whether the body of a JPEG APP1 segment is EXIF data ("Exif\0\0" and a TIFF block).
bool isExif(std::span<const uint8_t> segment);

// The orientation in EXIF data; anything missing, damaged or out of range
// reads as kAsStored.
Orientation exifOrientation(std::span<const uint8_t> exif);

}  // namespace common
