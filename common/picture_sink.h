// What the picture readers hand their pixels to. A reader tells the sink the
// picture's size and palette, then gives it rows as it decodes them; the sink
// keeps a 320 x 200 indexed picture exactly and area-averages anything else
// into its place on the screen, so no reader holds a whole large picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/picture_fit.h"
#include "common/picture_import.h"

namespace common {

// A picture that cannot be read; what() is the message without the file name.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for a file that ends early or holds data that makes no sense.
[[noreturn]] void throwCorrupt();

// Throws DecodeError when a picture of this size is empty or beyond the limits.
void checkPictureSize(int width, int height);

struct PictureFormat {
    int width = 0, height = 0;            // the pixels the reader delivers
    int shapeWidth = 0, shapeHeight = 0;  // the stored size when it is delivered scaled down; 0: the same
    Orientation orientation = kAsStored;  // how the delivered rows are turned to show the picture
    bool indexed = false;
    std::array<uint8_t, 768> palette{};  // indexed pictures: 8-bit red, green, blue per entry
    std::array<uint8_t, 256> opacity{};  // indexed pictures: 0..255 per entry, shown over black
    PictureFormat() { opacity.fill(255); }
};

class PictureSink {
public:
    // `ditherLevel`: 0 (none) .. 1 (full error diffusion) for pictures that are reduced.
    PictureSink(ImportHeight height, float ditherLevel) : importHeight_(height), ditherLevel_(ditherLevel) {}

    // The size a picture of this many pixels takes on the screen; a reader
    // that can decode scaled down needs no more pixels than this.
    PictureLayout layoutFor(int width, int height) const;

    // Throws DecodeError when the picture is empty or beyond the limits.
    void begin(const PictureFormat& format);

    // Pixel i of a row stands at x = xStart + i * xStep; rows may come in any order.
    void indexedRow(int y, std::span<const uint8_t> indices, int xStart = 0, int xStep = 1);
    void colourRow(int y, std::span<const uint8_t> rgb, int xStart = 0, int xStep = 1);
    // A whole row of one index, however wide the picture.
    void plainRow(int y, uint8_t index);

    // The finished picture; throws DecodeError when it cannot be reduced.
    IndexedPicture finish();

private:
    ImportHeight importHeight_;
    float ditherLevel_;
    PictureFormat format_;
    PictureLayout layout_;
    bool keepIndices_ = false;
    std::vector<uint8_t> indices_;  // the exact picture when keepIndices_
    std::optional<AreaAverager> averager_;
    std::vector<uint8_t> shownPalette_;  // indexed pictures: 8-bit colours as shown over black
    std::vector<uint8_t> rowColours_;    // one row of an indexed picture in colour
};

}  // namespace common
