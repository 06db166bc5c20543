// The pure steps of reducing the picture to the 16 base colours: the remap
// table from palette entries to base colours, the reduced palette, and the
// rewrite of the pixels through the table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/palette_file.h"

namespace quilton::engine {

// Entry e holds the base-colour number chosen for palette entry e.
using RemapTable = std::array<uint8_t, 256>;

// Each working entry becomes its nearest base colour; `remap` records which.
void BuildRemapTable(common::Palette& work, RemapTable& remap);

// The 16 base colours in entries 0..15, black in entries 16..255.
void SetReducedPalette(common::Palette& work);

// Every pixel value p becomes remap[p], in place.
void RemapPixels(std::span<uint8_t> pixels, const RemapTable& remap);

}  // namespace quilton::engine
