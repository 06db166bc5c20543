#include "converter/batch/conversion.h"

#include "converter/ansi/best_match.h"
#include "converter/ansi/scan.h"
#include "converter/ansi/text_font.h"
#include "converter/batch/unicode_text.h"

namespace quilton::batch {

namespace {

// QUILTON opens its output with these: normal rendition, clear screen.
constexpr char kOpening[] = "\x1b[0m\x1b[2J";
constexpr Glyph kBlank{32, 0x07};
constexpr uint8_t kSpace = 32;
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kForegroundBits = 0x0F;

// A space shows only its background and a full block only its foreground;
// the colour that does not show takes the one written before it, so that it
// needs no sequence. Cells the text leaves out are skipped.
void SettleUnseenColours(std::vector<Glyph>& cells, int columns) {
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

}  // namespace

Converter::Converter(ConversionSettings settings) : settings_(std::move(settings)) {
    if (settings_.matcher == Matcher::Best) coverage_ = BuildGlyphCoverage(settings_.glyphs, TextFont());
}

Conversion Converter::convert(const SourcePicture& source) const {
    const bool best = settings_.matcher == Matcher::Best;
    const StagedPicture staged = RunSteps(source, settings_.steps, best);

    Conversion result;
    if (best) {
        result.cells = MatchBestCells(*staged.fullColour, *coverage_, settings_.brightBackgrounds);
        SettleUnseenColours(result.cells, settings_.columns);
    } else {
        CellTemplates templates{};
        InitCellTemplates(templates);
        result.cells = MatchPictureCells(staged.reduced, templates, settings_.shadeMode);
    }
    result.rows = int(result.cells.size() / kCellColumns);
    if (settings_.columns < kCellColumns) {
        for (int row = 0; row < result.rows; ++row)
            result.cells[std::size_t(row * kCellColumns + kCellColumns - 1)] = kBlank;
    }
    return result;
}

std::string ConversionText(const Conversion& conversion, int columns, bool unicode) {
    MemoryTextSink sink;
    sink.reserve(std::size_t(conversion.rows) * 400);
    sink.write(kOpening);
    WriterState writer;
    if (columns < kCellColumns) {
        WriteGlyphs(conversion.cells, writer, sink);
    } else {
        WriteFullWidthGlyphs(conversion.cells, writer, sink, unicode ? "\n" : "");
    }
    return unicode ? UnicodeText(sink.contents()) : sink.contents();
}

}  // namespace quilton::batch
