#include "converter/batch/conversion.h"

#include "converter/ansi/best_match.h"
#include "converter/ansi/scan.h"
#include "converter/ansi/text_font.h"

namespace quilton::batch {

namespace {

// QUILTON opens its output with these: normal rendition, clear screen.
constexpr char kOpening[] = "\x1b[0m\x1b[2J";
constexpr Glyph kBlank{32, 0x07};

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
    } else {
        CellTemplates templates{};
        InitCellTemplates(templates);
        result.cells = MatchPictureCells(staged.reduced, templates, settings_.shadeMode);
    }
    result.rows = int(result.cells.size() / kCellColumns);

    MemoryTextSink sink;
    sink.reserve(std::size_t(result.rows) * 400);
    sink.write(kOpening);
    WriterState writer;
    WriteGlyphs(result.cells, writer, sink);
    result.text = sink.contents();

    for (int row = 0; row < result.rows; ++row) result.cells[std::size_t(row * kCellColumns + kCellColumns - 1)] = kBlank;
    return result;
}

}  // namespace quilton::batch
