/*
 * Turns an indexed picture and its palette into three 8-bit planes, then keeps those planes in
 * step with edits made to the reduced 16-colour picture. Plane edits and paints act on each plane
 * in red, green, blue order. Block work acts on whole 2 x 2 blocks, whose four indices blockPixels
 * gives. The two follow functions compare the reduced pixels before and after an edit and carry
 * only the changed pixels or blocks over into full colour.
 */
#include "converter/engine/conversion/full_colour.h"

#include <array>

#include "converter/engine/colour/base_colours.h"

namespace quilton::engine {

namespace {

using Planes = std::array<std::vector<uint8_t>*, 3>;

Planes planesOf(FullColourPicture& picture) { return {&picture.red, &picture.green, &picture.blue}; }

std::array<uint8_t, 3> componentsOf(TextColour8 c) { return {uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)}; }

template <typename PerBlock>
void forEachBlock(const FullColourPicture& picture, PerBlock perBlock) {
    // Only whole 2 x 2 blocks are visited, so an odd last row or column is left as it is.
    for (int y = 0; y + 1 < picture.height; y += 2) {
        for (int x = 0; x + 1 < picture.width; x += 2) perBlock(blockPixels(x, y));
    }
}

void averageBlock(FullColourPicture& picture, const std::array<std::size_t, 4>& block) {
    for (std::vector<uint8_t>* plane : planesOf(picture)) {
        int sum = 0;
        for (std::size_t at : block) sum += (*plane)[at];
        // The average is rounded: 10, 11, 11, 11 sums to 43, and (43 + 2) / 4 gives 11.
        for (std::size_t at : block) (*plane)[at] = uint8_t((sum + 2) / 4);
    }
}

}  // namespace

FullColourPicture fullColourOf(std::span<const uint8_t> pixels, const common::Palette& palette) {
    FullColourPicture picture;
    picture.width = kPictureWidth;
    picture.height = pictureRows(pixels);
    // Each palette entry is converted once, 256 x 3 values, so each pixel needs only a table
    // look-up.
    std::array<std::array<uint8_t, 256>, 3> lookUp{};
    for (std::size_t e = 0; e < 256; ++e) {
        for (std::size_t c = 0; c < 3; ++c) lookUp[c][e] = common::eightBitComponent(palette[e * 3 + c]);
    }
    const Planes planes = planesOf(picture);
    for (std::size_t c = 0; c < 3; ++c) {
        planes[c]->resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) (*planes[c])[i] = lookUp[c][pixels[i]];
    }
    return picture;
}

bool changePlanes(FullColourPicture& picture, const PlaneChange& change) {
    for (std::vector<uint8_t>* plane : planesOf(picture)) {
        // This stops at the first plane whose change fails; the planes before it keep their change
        // and the planes after it are not touched.
        if (!change(*plane)) return false;
    }
    return true;
}

void paintPlanes(FullColourPicture& picture, uint8_t textColour, const PlanePaint& paint) {
    const auto components = componentsOf(textColourRgb(textColour));
    const Planes planes = planesOf(picture);
    // Components come in plane order, so the red plane receives the red component.
    for (std::size_t c = 0; c < 3; ++c) paint(*planes[c], components[c]);
}

void averageBlocks(FullColourPicture& picture) {
    forEachBlock(picture, [&](const std::array<std::size_t, 4>& block) { averageBlock(picture, block); });
}

void followChosenPixels(FullColourPicture& picture, std::span<const uint8_t> reducedBefore,
                        std::span<const uint8_t> reducedAfter) {
    const Planes planes = planesOf(picture);
    forEachBlock(picture, [&](const std::array<std::size_t, 4>& block) {
        bool changed = false;
        // A block counts as changed if any one of its four reduced pixels differs.
        for (std::size_t at : block) changed = changed || reducedBefore[at] != reducedAfter[at];
        if (!changed) return;
        // The block's new colour is taken as the reduced value of its first pixel after the edit.
        const uint8_t chosen = reducedAfter[block[0]];
        for (std::size_t from : block) {
            // The whole block copies the full colour of the first pixel that already had the
            // chosen colour. For example, before 4, 1, 1, 4 and after 1, 1, 1, 1 copies the second
            // pixel to all four.
            if (reducedBefore[from] != chosen) continue;
            for (std::vector<uint8_t>* plane : planes) {
                for (std::size_t at : block) (*plane)[at] = (*plane)[from];
            }
            return;
        }
        // When no pixel had the chosen colour before, the block's mean stands in for it.
        averageBlock(picture, block);
    });
}

void followRecolouring(FullColourPicture& picture, std::span<const uint8_t> reducedBefore,
                       std::span<const uint8_t> reducedAfter) {
    const Planes planes = planesOf(picture);
    // The loop runs over reducedAfter, so reducedBefore and each plane must be at least that long.
    for (std::size_t i = 0; i < reducedAfter.size(); ++i) {
        if (reducedBefore[i] == reducedAfter[i]) continue;
        // Only changed pixels are touched; each takes the text-screen colour of its new value,
        // taken modulo 16.
        const auto components = componentsOf(textColourRgb(reducedAfter[i]));
        for (std::size_t c = 0; c < 3; ++c) (*planes[c])[i] = components[c];
    }
}

}  // namespace quilton::engine
