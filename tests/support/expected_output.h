// QUIL.ANS as it must come out of a run of a picture (the sample, or the
// bytes of a QUILTON.SCR and QUILTON.PAL), computed from the picture files
// with the converter's own algorithms and no machine: the
// preview palette becomes the working palette (Next at once on the Color
// bar), every pixel takes its entry's base colour, an optional edit changes
// the reduced picture, and the cells are converted in the given style.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quiltest {

using PictureEdit = std::function<void(std::span<uint8_t> reducedPicture)>;

std::string ExpectedSampleOutput(int16_t shadeMode, const PictureEdit& edit = {});
std::string ExpectedOutput(std::string screenBytes, const std::string& paletteBytes, int16_t shadeMode,
                           const PictureEdit& edit = {});

}  // namespace quiltest
