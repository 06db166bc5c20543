/*
 * Collects a decoded picture row by row and turns it into a 320 x 200 indexed screen picture.
 * begin() must come first: it checks the sizes, fits the layout and picks one of two paths,
 * keeping indices exactly for an unturned 320 x 200 indexed picture, or else feeding colours to an
 * area averager. The row calls fill whichever path was chosen, and finish() returns the exact
 * picture or quantises the averaged one onto a black canvas.
 */
#include "common/picture_sink.h"

#include <algorithm>

#include "common/quantise.h"

namespace common {

void throwCorrupt() { throw DecodeError("the file is truncated or corrupt"); }

// begin() checks both the stored shape and the delivered size; a 0 x 5 picture fails as empty
// before any limit is tried.
void checkPictureSize(int width, int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) throw DecodeError("the picture is empty (" + size + ")");
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw DecodeError("the picture is too large (" + size + "; at most " + std::to_string(kMaxPictureSide) + " x " +
                          std::to_string(kMaxPictureSide) + ")");
}

PictureLayout PictureSink::layoutFor(int width, int height) const {
    return layoutPicture(width, height, importHeight_);
}

void PictureSink::begin(const PictureFormat& format) {
    format_ = format;
    if (format_.shapeWidth == 0) format_.shapeWidth = format_.width;
    if (format_.shapeHeight == 0) format_.shapeHeight = format_.height;
    checkPictureSize(format_.shapeWidth, format_.shapeHeight);
    checkPictureSize(format_.width, format_.height);
    // When the orientation swaps sides, a picture stored 100 wide and 300 high is laid out as 300
    // x 100, the way it is shown.
    const bool turned = swapsSides(format_.orientation);
    layout_ = turned ? layoutFor(format_.shapeHeight, format_.shapeWidth)
                     : layoutFor(format_.shapeWidth, format_.shapeHeight);
    // Only an unturned indexed picture already the screen's size keeps its indices; on that path
    // averager_ stays empty.
    keepIndices_ = format_.indexed && format_.orientation == kAsStored && format_.width == kScreenWidth &&
                   format_.height == kScreenHeight;
    if (keepIndices_) {
        indices_.assign(kScreenBytes, 0);
        return;
    }
    // A 320 x 200 true-colour picture is a screen picture too: the layout
    // keeps its grid (one source pixel to one screen pixel) and only the
    // colours are reduced.
    averager_.emplace(format_.width, format_.height, layout_.width, layout_.height, format_.orientation);
    if (format_.indexed) {
        // Each component is scaled by its entry's opacity, rounded: 200 at opacity 128 gives
        // (25600 + 127) / 255 = 100, the colour as shown over black.
        shownPalette_.resize(format_.palette.size());
        for (std::size_t i = 0; i < shownPalette_.size(); ++i)
            shownPalette_[i] = uint8_t((format_.palette[i] * format_.opacity[i / 3] + 127) / 255);
    }
}

void PictureSink::indexedRow(int y, std::span<const uint8_t> indices, int xStart, int xStep) {
    // Rows outside the picture and bad starts or strides are dropped silently, not thrown.
    if (y < 0 || y >= format_.height || xStart < 0 || xStep < 1) return;
    if (keepIndices_) {
        int x = xStart;
        for (std::size_t i = 0; i < indices.size() && x < format_.width; ++i, x += xStep)
            indices_[pixelOffset(x, y)] = indices[i];
        return;
    }
    // The indices are widened to RGB through the opacity-scaled palette, since the averager takes
    // only colours.
    rowColours_.resize(indices.size() * 3);
    for (std::size_t i = 0; i < indices.size(); ++i)
        std::copy_n(&shownPalette_[std::size_t(indices[i]) * 3], 3, &rowColours_[i * 3]);
    averager_->addRow(y, rowColours_, xStart, xStep);
}

void PictureSink::plainRow(int y, uint8_t index) {
    if (y < 0 || y >= format_.height || !format_.indexed) return;
    if (keepIndices_) {
        std::fill_n(&indices_[pixelOffset(0, y)], kScreenWidth, index);
        return;
    }
    const auto* colour = &shownPalette_[std::size_t(index) * 3];
    averager_->addPlainRow(y, {colour[0], colour[1], colour[2]});
}

void PictureSink::colourRow(int y, std::span<const uint8_t> rgb, int xStart, int xStep) {
    // A colour row that comes before begin(), or for a picture kept as indices, has nowhere to go
    // and is ignored.
    if (averager_) averager_->addRow(y, rgb, xStart, xStep);
}

IndexedPicture PictureSink::finish() {
    IndexedPicture picture;
    if (keepIndices_) {
        picture.pixels = std::move(indices_);
        // The 8-bit palette is cut to the screen's 6 bits: 255 becomes 63.
        for (std::size_t i = 0; i < format_.palette.size(); ++i) picture.palette[i] = uint8_t(format_.palette[i] >> 2);
        return picture;
    }
    if (!averager_) throwCorrupt();  // a reader that ended before the picture began
    const std::vector<uint8_t> rgba = averager_->rgba();
    averager_.reset();
    // Quantisation covers only the layout's size. The canvas is then filled with the palette's
    // black entry, so the rows the layout leaves uncovered come out as bars, and each quantised
    // row is copied in at the layout's top and left offset.
    const auto reduced = quantisePicture(rgba, layout_.width, layout_.height, ditherLevel_);
    if (!reduced) throw DecodeError("the picture could not be reduced to 256 colours");
    picture.height = layout_.canvasHeight;
    picture.palette = reduced->palette;
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), reduced->blackIndex);
    for (int y = 0; y < layout_.height; ++y)
        std::copy_n(&reduced->indices[std::size_t(y) * std::size_t(layout_.width)], layout_.width,
                    &picture.pixels[std::size_t(layout_.top + y) * kScreenWidth + std::size_t(layout_.left)]);
    return picture;
}

}  // namespace common
