/*
 * Marks pixels in a full-screen byte table and lists each new offset once, so repeated points are
 * skipped and clear resets only the marked bytes.
 */
#include "platform/gfx/pixel_set.h"

#include "platform/gfx/graphics.h"

namespace gfx {

PixelSet::PixelSet() : member_(kScreenWidth * kScreenHeight, 0) {}

void PixelSet::add(int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    const auto offset = uint32_t(y * kScreenWidth + x);
    if (member_[offset] != 0) return;
    member_[offset] = 1;
    offsets_.push_back(offset);
}

void PixelSet::clear() {
    for (uint32_t offset : offsets_) member_[offset] = 0;
    offsets_.clear();
}

}  // namespace gfx
