// The constant pattern data of the cell templates, drawn as text so the
// shapes can be read: X is the first region, '.' the second.
#include "converter/engine/cells/cell_templates.h"

#include <string_view>

namespace quilton::engine {

namespace {

struct TemplateShape {
    std::string_view rows[kCellHeight];
    uint8_t character;
};

constexpr TemplateShape kShapes[TemplateCount] = {
    {{"XXXX", "XXXX", "XXXX", "XXXX", "....", "....", "....", "...."}, 223},  // upper half
    {{"....", "....", "....", "....", "XXXX", "XXXX", "XXXX", "XXXX"}, 220},  // lower half
    {{"..XX", "..XX", "..XX", "..XX", "..XX", "..XX", "..XX", "..XX"}, 222},  // right half
    {{"XX..", "XX..", "XX..", "XX..", "XX..", "XX..", "XX..", "XX.."}, 221},  // left half
    {{"....", "....", ".XX.", ".XX.", ".XX.", ".XX.", "....", "...."}, 254},  // small square
    {{"....", "....", "XX..", "XX..", "XX..", "XX..", "....", "...."}, 254},  // square at the left
    {{"....", "....", "....", "....", "XXX.", "XXX.", "....", "...."}, 22},   // bar
    {{"....", "....", "....", "....", "XXXX", "XXX.", "....", "...."}, 22},   // bar
    {{"XXXX", "XXXX", "XXXX", "....", "....", "....", "....", "...."}, 223},  // upper three rows
    {{"....", "....", "....", "....", "....", "XXXX", "XXXX", "XXXX"}, 220},  // lower three rows
    {{"....", "....", "....", "XXX.", "XXX.", "XXX.", "....", "...."}, 22},   // bar, higher
};

}  // namespace

void InitCellTemplates(CellTemplates& templates) {
    for (int k = 0; k < TemplateCount; ++k) {
        CellTemplate& record = templates[k];
        for (int r = 0; r < kCellHeight; ++r) {
            for (int c = 0; c < kCellWidth; ++c) {
                record.mask[r * kCellWidth + c] = kShapes[k].rows[r][c] == 'X' ? kFirstRegion : kSecondRegion;
            }
        }
        record.firstColour = 0;
        record.secondColour = 0;
        record.score = 0;
        record.character = kShapes[k].character;
    }
}

}  // namespace quilton::engine
