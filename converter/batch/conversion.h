// One picture converted: the steps, the reduction, the cell matcher of the
// settings (QUILTON's, or the best match against the full-colour picture),
// and the text as QUILTON writes it. A Converter is set up once and may
// convert on several threads at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "converter/ansi/glyph_choice.h"
#include "converter/ansi/glyph_coverage.h"
#include "converter/batch/pipeline.h"
#include "converter/batch/steps.h"

namespace quilton::batch {

enum class Matcher { Quilton, Best };

struct ConversionSettings {
    std::vector<Step> steps;
    int16_t shadeMode = 1;  // QUILTON's matcher: 1 shade style, 0 half-block style
    Matcher matcher = Matcher::Quilton;
    GlyphSet glyphs = GlyphSet::Blocks;
    bool brightBackgrounds = false;
    int columns = 79;  // 79 as QUILTON writes, or 80
};

struct Conversion {
    int rows = 0;
    // What a text screen shows after the text is written, 80 cells a row;
    // with 79 columns the 80th stays blank, as the text leaves it.
    std::vector<Glyph> cells;
};

// The text of a conversion: QUILTON's opening (normal rendition, clear
// screen), then the cells, `columns` a line. Code page 437 with CR LF line
// ends, as QUILTON writes QUIL.ANS (80 columns: no line ends, the screen
// wraps), or with `unicode` UTF-8 with LF line ends.
std::string ConversionText(const Conversion& conversion, int columns, bool unicode);

class Converter {
public:
    explicit Converter(ConversionSettings settings);

    const ConversionSettings& settings() const { return settings_; }
    // The source is 320 pixels wide with a whole number of cell rows.
    Conversion convert(const SourcePicture& source) const;

private:
    ConversionSettings settings_;
    std::optional<GlyphCoverage> coverage_;
};

}  // namespace quilton::batch
