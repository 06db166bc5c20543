// A whole conversion: the best match's cells, once their unseen colours are
// settled for a shorter text, still show exactly what the matcher chose.
#include <gtest/gtest.h>

#include <random>

#include "converter/engine/cells/best_match.h"
#include "converter/engine/cells/text_font.h"
#include "converter/engine/conversion/conversion.h"
#include "converter/engine/conversion/pipeline.h"
#include "converter/engine/output/preview.h"

namespace quilton::engine {
namespace {

TEST(Converter, SettledColoursShowWhatTheBestMatchChose) {
    common::IndexedPicture source;
    std::mt19937 random(5);
    source.pixels.resize(64000);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = uint8_t(i / 320 % 7 == 0 ? random() % 4 : i % 9);
    for (uint8_t& c : source.palette) c = uint8_t(random() % 64);
    ConversionSettings settings;
    settings.matcher = Matcher::Best;
    settings.brightBackgrounds = true;
    settings.columns = 80;

    const Converter converter(settings);
    const Conversion conversion = converter.convert(source);
    const std::vector<Glyph> chosen =
        matchBestCells(*runSteps(source, {}, true).fullColour, buildGlyphCoverage(GlyphSet::Blocks, textFont()), true);

    EXPECT_EQ(renderCells(conversion.cells, 8).pixels, renderCells(chosen, 8).pixels);
    Conversion unsettled = conversion;
    unsettled.cells = chosen;
    EXPECT_LT(converter.text(conversion).size(), converter.text(unsettled).size());
}

}  // namespace
}  // namespace quilton::engine
