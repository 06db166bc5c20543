// A whole conversion: the best match's cells, once their unseen colours are
// settled for a shorter text, still show exactly what the matcher chose.
#include <gtest/gtest.h>

#include <random>

#include "converter/ansi/text_font.h"
#include "converter/batch/conversion.h"
#include "converter/batch/preview.h"

namespace quilton::batch {
namespace {

TEST(Converter, SettledColoursShowWhatTheBestMatchChose) {
    SourcePicture source;
    std::mt19937 random(5);
    source.pixels.resize(64000);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = uint8_t(i / 320 % 7 == 0 ? random() % 4 : i % 9);
    for (uint8_t& c : source.palette) c = uint8_t(random() % 64);
    ConversionSettings settings;
    settings.matcher = Matcher::Best;
    settings.brightBackgrounds = true;
    settings.columns = 80;

    const Conversion conversion = Converter(settings).convert(source);
    const std::vector<Glyph> chosen =
        MatchBestCells(*RunSteps(source, {}, true).fullColour, BuildGlyphCoverage(GlyphSet::Blocks, TextFont()), true);

    EXPECT_EQ(RenderCells(conversion.cells, 8).pixels, RenderCells(chosen, 8).pixels);
    Conversion unsettled = conversion;
    unsettled.cells = chosen;
    EXPECT_LT(ConversionText(conversion, 80, false).size(), ConversionText(unsettled, 80, false).size());
}

}  // namespace
}  // namespace quilton::batch
