// Everything QUILTON keeps for the whole run, in one object: the picture
// model, the flags that pass between its stages, the paint colour and the
// cell templates. The main routine owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "common/palette_file.h"
#include "converter/colour/colour_stage.h"
#include "converter/engine/cells/cell_templates.h"
#include "converter/engine/picture/picture_geometry.h"
#include "converter/tools/paint_tools.h"
#include "converter/ui/ui_context.h"

namespace quilton {

struct Quilton {
    explicit Quilton(Services& s) : ui(s), services(s) {}

    UiContext ui;
    Services& services;
    ColourState colour;
    common::Palette SavedPalette{};
    std::vector<uint8_t> BackupImage;
    engine::CellTemplates templates{};
    FillState fill{};
    engine::CornerRect box{};
    int16_t ShadeMode = 1;
    int16_t SelectionCancelled = 0;
    int16_t CurrentColour = 15;
    int16_t PictureChanged = 0;
};

}  // namespace quilton
