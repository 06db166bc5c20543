// quilconv's command line: what good lines give, and the one message a bad
// line gets before anything is read or written.
#include <gtest/gtest.h>

#include "converter/engine/options/options.h"
#include "tests/support/failure_message.h"

namespace quilton::engine {
namespace {

// Taking the vector by value lets the tests pass plain brace lists.
common::Result<QuilconvOptions> Parse(std::vector<std::string> args) { return parseQuilconvOptions(args); }

TEST(QuilconvOptions, StepsKeepTheirOrderAndValues) {
    // The two inputs sit at either end, around the steps. Some values are joined with '=' and
    // others follow as the next argument. Eight step options are given, so eight steps are
    // expected in the order written.
    const common::Result<QuilconvOptions> parse =
        Parse({"a.png", "--level=-2,0,60", "--thresh", "--zoom", "3x@10,20", "--rescale", "100,90,10,20:0,0,319,199",
               "--median", "--fill", "lightcyan@1,2", "--box", "4@30,40,10,5", "--line=white@0,0,5,5,9,1", "b.gif"});
    ASSERT_TRUE(parse) << parse.error().message;
    const QuilconvOptions& o = *parse;
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.png", "b.gif"}));
    const auto& steps = o.conversion.steps;
    ASSERT_EQ(steps.size(), 8u);
    // std::get throws if the step at that index is of another kind, so these lines also check each
    // step's kind and position.
    const auto& level = std::get<LevelStep>(steps[0]).offsets;
    EXPECT_EQ(level.BoostRed, -2);
    EXPECT_EQ(level.BoostBlue, 60);
    EXPECT_TRUE(std::holds_alternative<ThreshStep>(steps[1]));
    const auto& zoom = std::get<ZoomStep>(steps[2]);
    EXPECT_EQ(zoom.factor, 3);
    EXPECT_EQ(zoom.at.y, 20);
    const auto& rescale = std::get<RescaleStep>(steps[3]);
    // "100,90,10,20" gives the source corners (100, 90) and (10, 20). Left takes the smaller x,
    // 10, and bottom the larger y, 90.
    EXPECT_EQ(rescale.source.left, 10);  // corners in either order
    EXPECT_EQ(rescale.source.bottom, 90);
    EXPECT_EQ(rescale.destination.right, 319);
    // Colour names resolve to indices: lightcyan gives 11 and white gives 15.
    EXPECT_EQ(std::get<FillStep>(steps[5]).colour, 11);
    EXPECT_EQ(std::get<BoxStep>(steps[6]).area.top, 5);
    const auto& line = std::get<LineStep>(steps[7]);
    EXPECT_EQ(line.colour, 15);
    // The six numbers "0,0,5,5,9,1" give three points.
    EXPECT_EQ(line.points.size(), 3u);
}

TEST(QuilconvOptions, SettingsAndOutputs) {
    // "-" is read as an input, and -oOUT and -j3 carry their values attached to the short option.
    // "--rows auto" is what sets tallRows.
    const common::Result<QuilconvOptions> parse =
        Parse({"-",        "-oOUT", "-j3",       "--match", "eye",       "--detail", "high",
               "--glyphs", "all",   "--ice",     "--utf8",  "--preview", "p.png",    "--preview-cells=9",
               "--rows",   "auto",  "--columns", "80",      "--sauce",   "title=T"});
    ASSERT_TRUE(parse) << parse.error().message;
    const QuilconvOptions& o = *parse;
    EXPECT_EQ(o.inputs, std::vector<std::string>{"-"});
    EXPECT_EQ(o.output, "OUT");
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.conversion.matcher, Matcher::Eye);
    EXPECT_EQ(o.conversion.detail, EyeDetail::High);
    EXPECT_EQ(o.conversion.glyphs, GlyphSet::All);
    EXPECT_TRUE(o.conversion.brightBackgrounds);
    EXPECT_EQ(o.conversion.columns, 80);
    EXPECT_EQ(o.conversion.encoding, TextEncoding::Utf8);
    EXPECT_EQ(o.conversion.previewCellWidth, 9);
    EXPECT_TRUE(o.conversion.tallRows);
    ASSERT_TRUE(o.conversion.sauce);
    EXPECT_EQ(o.conversion.sauce->title, "T");
}

// Each case pairs a command line with a piece of text that the one failure message must contain.
struct BadLine {
    std::vector<std::string> args;
    const char* message;
};

TEST(QuilconvOptions, BadLinesGetOneClearMessage) {
    // Messages are matched as substrings, so some cases give only a fragment. Bounds follow from a
    // 320 x 200 picture: (320, 0) is off the picture, and a 4x zoom frame of 80 x 50 at x = 241
    // would reach 321. Among these cases, both the --mono/--blend pair and the --style cases
    // reject an option because of the options given with it. Empty input and repeated "-" are
    // rejected too.
    const BadLine cases[] = {
        {{}, "no input pictures"},
        {{"a.png", "--sharpen"}, "unknown option --sharpen"},
        {{"a.png", "--zoom"}, "--zoom needs a value"},
        {{"a.png", "--thresh=1"}, "--thresh takes no value"},
        {{"a.png", "--fill", "16@1,1"}, "the colour \"16\" is neither 0..15 nor a colour name"},
        {{"a.png", "--box", "pink@1,1,2,2"}, "neither 0..15 nor a colour name"},
        {{"a.png", "--fill", "1@320,0"}, "the point (320, 0) is off the picture (320 x 200)"},
        {{"a.png", "--line", "1@0,0,5,200"}, "the point (5, 200) is off the picture"},
        {{"a.png", "--zoom", "4@241,0"}, "--zoom: the 4x frame (80 x 50) at (241, 0) leaves the picture"},
        {{"a.png", "--zoom", "5@0,0"}, "the zoom factor is 2, 3 or 4"},
        {{"a.png", "--level", "61,0,0"}, "61 is not within -20..60"},
        {{"a.png", "--level", "1,2"}, "expected R,G,B offsets"},
        {{"a.png", "--rescale", "5,5,5,50:0,0,10,10"}, "the source rectangle has no area"},
        {{"a.png", "--line", "1@0,0"}, "is not 2 or more points as X,Y"},
        {{"a.png", "--blend", "--mono"}, "--mono must come before --blend"},
        {{"a.png", "--glyphs", "all"}, "--glyphs chooses among the glyphs of --match best or eye"},
        {{"a.png", "--ice"}, "--ice lets --match best or eye use bright backgrounds"},
        {{"a.png", "--match", "best", "--style", "half"},
         "--style chooses the glyphs of QUILTON's matcher, not of --match best"},
        {{"a.png", "--match", "eye", "--style", "half"},
         "--style chooses the glyphs of QUILTON's matcher, not of --match eye"},
        {{"a.png", "--match", "best", "--detail", "low"}, "--detail sets the balance of --match eye"},
        {{"a.png", "--match", "eye", "--detail", "HIGH"}, "\"HIGH\" is not one of low, mid, high"},
        {{"a.png", "--match", "closest"}, "\"closest\" is not one of quilton, best, eye"},
        {{"a.png", "--preview", "-"}, "not to standard output"},
        {{"a.png", "--preview-cells", "9"}, "--preview-cells needs --preview"},
        {{"a.png", "-j", "0"}, "0 is not within 1..256"},
        {{"-", "-"}, "standard input (-) can be read only once"},
        {{"a.png", "--sauce", "title=x,title=y"}, "title is given twice"},
        {{"a.png", "--utf8", "--cp437"}, "--utf8 and --cp437 ask for different texts"},
    };
    // Every line must fail. The expected fragment is printed when the result does not fail, and
    // the actual message is printed when the fragment is missing.
    for (const BadLine& c : cases) {
        const common::Result<QuilconvOptions> parse = Parse(c.args);
        EXPECT_FALSE(parse) << c.message;
        EXPECT_NE(quiltest::FailureMessage(parse).find(c.message), std::string::npos)
            << quiltest::FailureMessage(parse);
    }
}

// With --rows auto the height is unknown while parsing, so a fill at y = 300 is accepted.
// checkStepFits later tests it against the real height, so 400 rows pass and 296 do not.
TEST(QuilconvOptions, TallPicturesHaveTheirPointsCheckedOnceRead) {
    const common::Result<QuilconvOptions> parse = Parse({"a.png", "--rows", "auto", "--fill", "1@0,300"});
    ASSERT_TRUE(parse) << parse.error().message;
    EXPECT_TRUE(checkStepFits(parse->conversion.steps[0], 400));
    EXPECT_FALSE(checkStepFits(parse->conversion.steps[0], 296));
}

// --help alone parses and sets `help`, while an empty line fails with "no input pictures".
TEST(QuilconvOptions, HelpNeedsNoInput) {
    const common::Result<QuilconvOptions> parse = Parse({"--help"});
    ASSERT_TRUE(parse);
    EXPECT_TRUE(parse->help);
}

}  // namespace
}  // namespace quilton::engine
