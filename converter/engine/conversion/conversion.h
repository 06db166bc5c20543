// One picture converted: the steps, the reduction, the cell matcher of the
// settings (QUILTON's, the best match against the full-colour picture, or
// the eye matcher, which refines the best match for a viewing distance),
// and what is written of it: the text as QUILTON writes it (or in UTF-8),
// with a SAUCE record when asked for, and the preview picture. A Converter is
// set up once and may convert on several threads at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/picture_import.h"
#include "converter/engine/cells/eye_glyphs.h"
#include "converter/engine/cells/glyph.h"
#include "converter/engine/cells/glyph_coverage.h"
#include "converter/engine/conversion/steps.h"
#include "converter/engine/output/sauce.h"

namespace quilton::engine {

enum class Matcher { Quilton, Best, Eye };

enum class TextEncoding {
    CodePage437,  // CR LF line ends, as QUILTON writes QUIL.ANS: for art viewers and the PC
    Utf8,         // LF line ends, no clearing of the screen: for today's terminals
};

// Everything that decides what a conversion writes.
struct ConversionSettings {
    std::vector<Step> steps;  // the stages' choices, in the order given
    int16_t shadeMode = 1;    // QUILTON's matcher: 1 shade style, 0 half-block style
    Matcher matcher = Matcher::Quilton;
    GlyphSet glyphs = GlyphSet::Blocks;    // the best and eye matchers' glyphs
    bool brightBackgrounds = false;        // the best and eye matchers may use backgrounds 8..15
    EyeDetail detail = EyeDetail::Mid;     // the eye matcher's hold on each pixel
    std::optional<int> columns;            // 79 or 80 when asked for; see textColumns()
    bool tallRows = false;                 // a tall picture keeps its shape (else it is fitted to the screen)
    std::optional<TextEncoding> encoding;  // as asked; see textEncoding()
    std::optional<SauceFields> sauce;      // a SAUCE record after the text
    int previewCellWidth = 8;              // 8 or 9 pixels a cell in the preview

    // The characters of a line: as asked, else 79 for QUILTON's matcher (its
    // own output, which it reproduces) and all 80 for the others.
    int textColumns() const;
    // As asked, else code page 437.
    TextEncoding textEncoding() const { return encoding.value_or(TextEncoding::CodePage437); }
};

struct Conversion {
    int rows = 0;
    // What a text screen shows after the text is written, 80 cells a row;
    // with 79 columns the 80th stays blank, as the text leaves it.
    std::vector<Glyph> cells;
};

class Converter {
public:
    explicit Converter(ConversionSettings settings);

    const ConversionSettings& settings() const { return settings_; }

    // The source's pixels are 320 a row with a whole number of cell rows.
    // Throws std::bad_alloc when a step cannot have the memory it needs.
    Conversion convert(const common::IndexedPicture& source) const;

    // In code page 437, QUILTON's opening (normal rendition, clear screen),
    // then the cells, the settings' columns a line, with CR LF line ends, as
    // QUILTON writes QUIL.ANS (80 columns: no line ends, the screen wraps). In
    // UTF-8, for a terminal: a rendition reset, the cells with LF line ends
    // and a last LF. Then the SAUCE record if there is one.
    std::string text(const Conversion& conversion) const;

    // The preview as a PNG file, or an output failure if it cannot be encoded.
    common::Result<std::vector<uint8_t>> preview(const Conversion& conversion) const;

private:
    ConversionSettings settings_;
    std::optional<GlyphCoverage> coverage_;
    std::optional<EyeGlyphTables> eyeTables_;
};

}  // namespace quilton::engine
