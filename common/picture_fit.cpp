/*
 * Decides where a fitted picture sits on the screen, then area-averages source pixels into it.
 * layoutPicture picks the target size and offsets. AreaAverager builds one tap table per axis of
 * the turned picture and converts each stored row to linear light through a lookup table. In the
 * upright case a row is summed across into rowSums_ and then spread down into sums_; when the
 * orientation stands rows upright, the pixels go straight into sums_ with both weights multiplied.
 * rgba encodes the sums back to sRGB.
 */
#include "common/picture_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace common {

namespace {

constexpr double kPixelAspect = 1.2;  // height / width of a mode 13h pixel on a 4:3 display

// Rounded and then raised to 1, so even a very thin shape keeps one pixel.
int roundedAtLeastOne(double value) { return std::max(1, int(std::lround(value))); }

float decodeSrgb(double v) { return float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4)); }

double encodeSrgb(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

// Built once on first use and indexed by an 8-bit sRGB value.
const std::array<float, 256>& linearFromSrgb() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = decodeSrgb(i / 255.0);
        return t;
    }();
    return table;
}

// Fine enough that an 8-bit value that went to linear light comes back unchanged.
constexpr int kEncodeSteps = 16384;

// Maps linear light in steps of 1/16384 back to 8-bit sRGB; rgba indexes it with lround(v *
// 16384).
const std::array<uint8_t, kEncodeSteps + 1>& srgbFromLinear() {
    static const std::array<uint8_t, kEncodeSteps + 1> table = [] {
        std::array<uint8_t, kEncodeSteps + 1> t{};
        for (int i = 0; i <= kEncodeSteps; ++i) t[i] = uint8_t(std::lround(encodeSrgb(double(i) / kEncodeSteps) * 255));
        return t;
    }();
    return table;
}

}  // namespace

PictureLayout layoutPicture(int shapeWidth, int shapeHeight, ImportHeight height) {
    PictureLayout layout;
    // An exact screen-size source gets the default layout: 320 x 200 at (0, 0) on a 200-row
    // canvas.
    if (shapeWidth == kScreenWidth && shapeHeight == kScreenHeight) return layout;
    const double aspect = double(shapeHeight) / double(shapeWidth);
    // Worked example: a 1000 x 1000 source gives 320 / 1.2 = 266.7 rows. For Screen that exceeds
    // 200, so the height is 200, the width is 200 * 1.2 = 240 and left is 40. For KeepShape the
    // height is 267, the canvas is 272 and top is 2.
    const double fullWidthRows = kScreenWidth * aspect / kPixelAspect;
    const int maxRows = height == ImportHeight::Screen ? kScreenHeight : kMaxKeepShapeRows;
    if (fullWidthRows <= maxRows) {
        layout.width = kScreenWidth;
        layout.height = std::min(maxRows, roundedAtLeastOne(fullWidthRows));
    } else {
        layout.height = maxRows;
        layout.width = std::min(kScreenWidth, roundedAtLeastOne(maxRows * kPixelAspect / aspect));
    }
    layout.canvasHeight =
        height == ImportHeight::Screen ? kScreenHeight : std::max(kScreenHeight, (layout.height + 7) / 8 * 8);
    // Integer division puts an odd leftover on the right or bottom: a width of 239 gives 40
    // columns on the left and 41 on the right.
    layout.left = (kScreenWidth - layout.width) / 2;
    layout.top = (layout.canvasHeight - layout.height) / 2;
    return layout;
}

// Source index i covers target span [i * scale, (i + 1) * scale), and each target pixel it
// overlaps becomes a tap weighted by the overlap. For 3 sources into 2 targets: i = 0 gives t0
// 0.667, i = 1 gives t0 0.333 and t1 0.333, i = 2 gives t1 0.667. Each target's weights add up to
// 1, so the sums are means.
AreaAverager::TapTable AreaAverager::makeTaps(int sourceCount, int targetCount) {
    TapTable table;
    table.first.reserve(std::size_t(sourceCount) + 1);
    const double scale = double(targetCount) / double(sourceCount);
    for (int i = 0; i < sourceCount; ++i) {
        table.first.push_back(int(table.taps.size()));
        const double from = i * scale, to = (i + 1) * scale;
        // ceil(to) - 1 stops a span ending exactly on a boundary (to = 2) at t = 1; the min guards
        // against rounding past the last target.
        const int last = std::min(targetCount - 1, int(std::ceil(to)) - 1);
        for (int t = int(from); t <= last; ++t) {
            const double covered = std::min(to, t + 1.0) - std::max(from, double(t));
            // Zero-width overlaps are dropped instead of being stored as empty taps.
            if (covered > 0) table.taps.push_back({t, float(covered)});
        }
    }
    // The closing entry lets first[i + 1] bound the taps of the last source index.
    table.first.push_back(int(table.taps.size()));
    return table;
}

AreaAverager::AreaAverager(int sourceWidth, int sourceHeight, int width, int height, Orientation orientation)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      width_(width),
      height_(height),
      orientation_(orientation),
      columns_(makeTaps(swapsSides(orientation) ? sourceHeight : sourceWidth, width)),
      rows_(makeTaps(swapsSides(orientation) ? sourceWidth : sourceHeight, height)),
      sums_(std::size_t(width) * std::size_t(height) * 3, 0.0f),
      rowSums_(std::size_t(width) * 3, 0.0f) {}

// Orientation 6 on a 100-row source, for example, puts stored row y in turned column 99 - y.
int AreaAverager::turnedX(int x, int y) const {
    switch (orientation_) {
        case 2:
        case 3: return sourceWidth_ - 1 - x;
        case 5:
        case 8: return y;
        case 6:
        case 7: return sourceHeight_ - 1 - y;
        default: return x;
    }
}

int AreaAverager::turnedY(int x, int y) const {
    switch (orientation_) {
        case 3:
        case 4: return sourceHeight_ - 1 - y;
        case 5:
        case 6: return x;
        case 7:
        case 8: return sourceWidth_ - 1 - x;
        default: return y;
    }
}

void AreaAverager::addRow(int y, std::span<const uint8_t> rgb, int xStart, int xStep) {
    // Rows outside the picture, a negative start or a step below 1 are ignored without any error.
    if (y < 0 || y >= sourceHeight_ || xStart < 0 || xStep < 1) return;
    if (swapsSides(orientation_)) {
        addColumn(y, rgb, xStart, xStep);
        return;
    }
    const auto& linear = linearFromSrgb();
    // rowSums_ holds only the current row, so it is cleared first; rows may arrive in any order
    // because sums_ only accumulates.
    std::fill(rowSums_.begin(), rowSums_.end(), 0.0f);
    const std::size_t pixels = rgb.size() / 3;
    int x = xStart;
    // Pixels that would fall at or past sourceWidth_ are dropped.
    for (std::size_t i = 0; i < pixels && x < sourceWidth_; ++i, x += xStep) {
        const float r = linear[rgb[i * 3]], g = linear[rgb[i * 3 + 1]], b = linear[rgb[i * 3 + 2]];
        const int column = turnedX(x, y);
        for (int k = columns_.first[column]; k < columns_.first[column + 1]; ++k) {
            const Tap tap = columns_.taps[k];
            float* sum = &rowSums_[std::size_t(tap.target) * 3];
            sum[0] += r * tap.weight;
            sum[1] += g * tap.weight;
            sum[2] += b * tap.weight;
        }
    }
    // For orientations 1 to 4, turnedY ignores x, so 0 only fills the argument.
    addRowSums(turnedY(0, y));
}

void AreaAverager::addColumn(int y, std::span<const uint8_t> rgb, int xStart, int xStep) {
    const auto& linear = linearFromSrgb();
    // For orientations 5 to 8, turnedX depends only on y, so the whole stored row lands in one
    // turned column.
    const int column = turnedX(0, y);
    const std::size_t pixels = rgb.size() / 3;
    int x = xStart;
    for (std::size_t i = 0; i < pixels && x < sourceWidth_; ++i, x += xStep) {
        const float r = linear[rgb[i * 3]], g = linear[rgb[i * 3 + 1]], b = linear[rgb[i * 3 + 2]];
        const int row = turnedY(x, y);
        for (int ky = rows_.first[row]; ky < rows_.first[row + 1]; ++ky) {
            const Tap down = rows_.taps[ky];
            for (int kx = columns_.first[column]; kx < columns_.first[column + 1]; ++kx) {
                const Tap across = columns_.taps[kx];
                const float weight = down.weight * across.weight;
                float* sum = &sums_[(std::size_t(down.target) * std::size_t(width_) + std::size_t(across.target)) * 3];
                sum[0] += r * weight;
                sum[1] += g * weight;
                sum[2] += b * weight;
            }
        }
    }
}

// In the upright case a uniform row is written straight into rowSums_: each target column's
// weights add up to 1, so its horizontal sum is the colour itself.
void AreaAverager::addPlainRow(int y, const std::array<uint8_t, 3>& rgb) {
    if (y < 0 || y >= sourceHeight_) return;
    if (swapsSides(orientation_)) {
        // When rows stand upright, a full stored row is built and sent through addColumn.
        std::vector<uint8_t> row(std::size_t(sourceWidth_) * 3);
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = rgb[i % 3];
        addColumn(y, row, 0, 1);
        return;
    }
    const auto& linear = linearFromSrgb();
    for (std::size_t i = 0; i < rowSums_.size(); ++i) rowSums_[i] = linear[rgb[i % 3]];
    addRowSums(turnedY(0, y));
}

// Spreads the finished target row into every target row that turned row y covers, weighted by its
// coverage.
void AreaAverager::addRowSums(int y) {
    for (int k = rows_.first[y]; k < rows_.first[y + 1]; ++k) {
        const Tap tap = rows_.taps[k];
        float* target = &sums_[std::size_t(tap.target) * std::size_t(width_) * 3];
        for (std::size_t i = 0; i < rowSums_.size(); ++i) target[i] += rowSums_[i] * tap.weight;
    }
}

std::vector<uint8_t> AreaAverager::rgba() const {
    const auto& encode = srgbFromLinear();
    // Alpha is preset to 255; a target pixel that no row reached stays 0 and comes out black.
    std::vector<uint8_t> out(std::size_t(width_) * std::size_t(height_) * 4, 255);
    for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Clamped because float sums can land slightly outside 0..1, which keeps the index
            // within the table's 16385 entries.
            const float v = std::clamp(sums_[i * 3 + c], 0.0f, 1.0f);
            out[i * 4 + c] = encode[std::size_t(std::lround(v * kEncodeSteps))];
        }
    }
    return out;
}

}  // namespace common
