// Each filter of the Filter bar inside a whole run, kept with Yes: the output
// is the sample's reduced picture put through that filter alone.
#include <gtest/gtest.h>

#include <string>

#include "common/palette_file.h"
#include "converter/engine/colour/base_colours.h"
#include "converter/engine/picture/filters.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/expected_output.h"
#include "tests/support/process_run.h"

namespace {

using namespace quiltest;

// After the reduction the working palette is the 16 base colours, then black.
common::Palette ReducedPalette() {
    // The palette starts all zero, so entries 16 to 255 stay black; entry e fills bytes 3e to
    // 3e+2, so base colour 2 lands in bytes 6, 7 and 8.
    common::Palette work{};
    for (size_t e = 0; e < 16; ++e) {
        work[e * 3] = uint8_t(quilton::engine::BaseColours[e].red);
        work[e * 3 + 1] = uint8_t(quilton::engine::BaseColours[e].green);
        work[e * 3 + 2] = uint8_t(quilton::engine::BaseColours[e].blue);
    }
    return work;
}

// Each case pairs the Filter bar button the script presses with the same filter applied directly
// to the expected picture, so the run and the reference must agree pixel for pixel.
struct FilterCase {
    const char* name;
    Spot button;
    PictureEdit filter;
};

// gtest calls this to name a failing case by its filter instead of dumping the struct's bytes.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class FilterRuns : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterRuns, KeptFilterShapesTheOutput) {
    const FilterCase& c = GetParam();
    ScratchFolder folder(std::string("filter_") + c.name);
    folder.AddSamplePicture();
    Script s;
    // The filter button is pressed only after Color Next has done the reduction and Scale Next has
    // been passed, and Yes on Keep Changes commits it before the Filter bar's own Next.
    s.line("key space").Click(kColorNext).Click(kScaleNext).Click(c.button).Click(kKeepYes);
    s.Click(kFilterNext).Click(kPaintNext).Click(kScanShade);
    WriteFile(folder / "s.txt", s.text());

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    ASSERT_EQ(run.status, 0) << run.err;
    // The 1 picks the shade style that kScanShade writes. EXPECT_TRUE on == reports only false on
    // a mismatch, not both whole outputs.
    EXPECT_TRUE(ReadFile(folder / "QUIL.ANS") == ExpectedSampleOutput(1, c.filter));
}

// Median and brite both call BlockFilter and differ only in its last argument (1 against 0);
// pixelate takes no palette. The name field also becomes each test's name.
INSTANTIATE_TEST_SUITE_P(
    Quilton, FilterRuns,
    testing::Values(FilterCase{"median", kFilterMedian,
                               [](std::span<uint8_t> p) { quilton::engine::BlockFilter(p, ReducedPalette(), 1); }},
                    FilterCase{"blend", kFilterBlend,
                               [](std::span<uint8_t> p) { quilton::engine::BlendFilter(p, ReducedPalette(), 0); }},
                    FilterCase{"brite", kFilterBrite,
                               [](std::span<uint8_t> p) { quilton::engine::BlockFilter(p, ReducedPalette(), 0); }},
                    FilterCase{"pixelate", kFilter4x4, [](std::span<uint8_t> p) { quilton::engine::Pixelate4x4(p); }}),
    [](const testing::TestParamInfo<FilterCase>& param) { return std::string(param.param.name); });

}  // namespace
