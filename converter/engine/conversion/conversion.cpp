#include "converter/engine/conversion/conversion.h"

#include "converter/engine/cells/best_match.h"
#include "converter/engine/cells/eye_match.h"
#include "converter/engine/cells/scan.h"
#include "converter/engine/cells/text_font.h"
#include "converter/engine/conversion/pipeline.h"
#include "converter/engine/output/ansi_text.h"
#include "converter/engine/output/preview.h"
#include "converter/engine/output/unicode_text.h"

namespace quilton::engine {

namespace {

constexpr Glyph kBlank{32, 0x07};
constexpr uint8_t kSpace = 32;
constexpr uint8_t kFullBlock = 219;
// A second pass of the eye matcher lowers its objective a little further but
// looks no better on any measure.
constexpr int kEyePasses = 1;

// A space shows only its background and a full block only its foreground;
// the colour that does not show takes the one written before it, so that it
// needs no sequence. Cells the text leaves out are skipped.
void settleUnseenColours(std::vector<Glyph>& cells, int columns) {
    uint8_t last = kBlank.attribute;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (int(i % kCellColumns) >= columns) continue;
        Glyph& cell = cells[i];
        if (cell.character == kSpace)
            cell.attribute = uint8_t((cell.attribute & ~kForegroundBits) | (last & kForegroundBits));
        if (cell.character == kFullBlock)
            cell.attribute = uint8_t((cell.attribute & kForegroundBits) | (last & ~kForegroundBits));
        last = cell.attribute;
    }
}

// What a text of 79 columns shows in the 80th.
void blankLastColumn(std::vector<Glyph>& cells) {
    for (std::size_t at = kCellColumns - 1; at < cells.size(); at += kCellColumns) cells[at] = kBlank;
}

}  // namespace

int ConversionSettings::textColumns() const {
    return columns.value_or(matcher == Matcher::Quilton ? kLineLength : kCellColumns);
}

Converter::Converter(ConversionSettings settings) : settings_(std::move(settings)) {
    if (settings_.matcher != Matcher::Quilton) coverage_ = buildGlyphCoverage(settings_.glyphs, textFont());
    if (settings_.matcher == Matcher::Eye) {
        eyeTables_ = buildEyeGlyphTables(settings_.glyphs, textFont(), eyeWeightsFor(settings_.detail));
    }
}

Conversion Converter::convert(const common::IndexedPicture& source) const {
    const bool fullColour = settings_.matcher != Matcher::Quilton;
    const int columns = settings_.textColumns();
    const StagedPicture staged = runSteps(source, settings_.steps, fullColour);

    Conversion result;
    if (fullColour) {
        result.cells = matchBestCells(*staged.fullColour, *coverage_, settings_.brightBackgrounds);
        if (settings_.matcher == Matcher::Eye) {
            // The eye sees the blank column a shorter text leaves, so it is blank while the others are refined.
            if (columns < kCellColumns) blankLastColumn(result.cells);
            result.cells = matchEyeCells(*staged.fullColour, *eyeTables_, settings_.brightBackgrounds,
                                         std::move(result.cells), kEyePasses, columns);
        }
        settleUnseenColours(result.cells, columns);
    } else {
        CellTemplates templates{};
        InitCellTemplates(templates);
        result.cells = ScanCells(staged.reduced, templates, settings_.shadeMode);
    }
    result.rows = int(result.cells.size() / kCellColumns);
    if (columns < kCellColumns) blankLastColumn(result.cells);
    return result;
}

std::string Converter::text(const Conversion& conversion) const {
    MemoryTextSink sink;
    sink.reserve(std::size_t(conversion.rows) * 400);
    const bool unicode = settings_.textEncoding() == TextEncoding::Utf8;
    writeAnsiText(conversion.cells, TextLayout{settings_.textColumns(), unicode ? "\n" : "", !unicode}, sink);
    std::string text = unicode ? unicodeText(sink.contents()) + "\n" : sink.contents();
    if (settings_.sauce) {
        text += sauceRecord(*settings_.sauce, uint32_t(text.size()), conversion.rows, settings_.brightBackgrounds);
    }
    return text;
}

common::Result<std::vector<uint8_t>> Converter::preview(const Conversion& conversion) const {
    return encodePreviewPng(renderCells(conversion.cells, settings_.previewCellWidth));
}

}  // namespace quilton::engine
