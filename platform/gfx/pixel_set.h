// The set of on-screen pixels one figure covers. A figure is collected first
// and written afterwards, so that each pixel is touched exactly once even where
// strokes overlap: exclusive-or drawing then stays reversible.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

class PixelSet {
public:
    PixelSet();

    // Adds (x, y) unless it lies off the screen or is already in the set.
    void add(int x, int y);
    void clear();
    // Screen offsets (y * 320 + x) in the order they were first added.
    const std::vector<uint32_t>& offsets() const { return offsets_; }

private:
    std::vector<uint8_t> member_;
    std::vector<uint32_t> offsets_;
};

}  // namespace gfx
