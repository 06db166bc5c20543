// The rubber-band selection and the Box rescale, driven by scripted mouse
// input on the virtual PC.
#include <functional>
#include <ostream>
#include <string>

#include "converter/tools/selection.h"
#include "tests/tools/interactive_fixture.h"

namespace quiltest {
namespace {

using H = ScriptedHost;
// Preset into every corner before SelectRegion runs, so a result still at -7 shows the corners
// were left alone; Corners{} holds this value in all four places.
constexpr int16_t kUntouched = -7;

// CornerRect's corners as int16_t, comparable with == and printable by GoogleTest.
struct Corners {
    int16_t left = kUntouched, top = kUntouched, right = kUntouched, bottom = kUntouched;
    friend bool operator==(const Corners&, const Corners&) = default;
    friend void PrintTo(const Corners& c, std::ostream* os) {
        *os << "(" << c.left << ", " << c.top << ")-(" << c.right << ", " << c.bottom << ")";
    }
};

class SelectionTest : public InteractiveTest {
protected:
    // The region starts at the sentinel; the cancel flag is written into the fixture's
    // `cancelled`.
    Corners Select() {
        quilton::engine::CornerRect region{kUntouched, kUntouched, kUntouched, kUntouched};
        quilton::SelectRegion(*ui, region, cancelled);
        return Corners{int16_t(region.left), int16_t(region.top), int16_t(region.right), int16_t(region.bottom)};
    }
    // The tools set registers 15 and 255 for their marks; afterwards both must hold the fixture's
    // values again.
    void ExpectMarkColoursGivenBack() {
        EXPECT_EQ(Register(15), kColour15);
        EXPECT_EQ(Register(255), kColour255);
    }
    int16_t cancelled = 0;
    int16_t pictureChanged = 0;
};

TEST_F(SelectionTest, RightPressBeforeFirstCornerCancelsWithoutWriting) {
    // The right press comes before any left press, so no first corner exists and the region keeps
    // its sentinel.
    host.move(50, 50).press(50, 50, H::kRight);
    const Corners c = Select();
    EXPECT_EQ(c, Corners{});
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(Screen(), pattern);
    ExpectMarkColoursGivenBack();
    EXPECT_FALSE(pc::MouseDriver::of(*machine).pointerVisible());
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(SelectionTest, ScriptEndingEarlyStopsTheToolInsteadOfWaiting) {
    // The first corner is pressed and released, then the script ends; the tool's next poll throws
    // ScriptExhausted, which reaches the test through Select instead of leaving it waiting.
    host.move(0, 0).press(20, 20).move(20, 20);
    EXPECT_THROW(Select(), ScriptExhausted);
}

// One scripted run: the steps to queue, the corners expected and the cancel flag expected.
struct SelectionCase {
    std::string name;
    std::function<void(ScriptedHost&)> script;
    Corners expected;
    int16_t cancelled;
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class SelectionCases : public SelectionTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionCases, GivesNormalisedCornersAndLeavesThePicture) {
    // The steps are queued before Select, since the host hands them out only as the tool polls.
    GetParam().script(host);
    EXPECT_EQ(Select(), GetParam().expected);
    EXPECT_EQ(cancelled, GetParam().cancelled);
    EXPECT_EQ(Screen(), pattern);
    ExpectMarkColoursGivenBack();
    EXPECT_FALSE(pc::MouseDriver::of(*machine).pointerVisible());
    EXPECT_EQ(host.stepsLeft(), 0u);
}

// Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SelectionCases,
    ::testing::Values(
        // The second corner is taken at the press, where it differs from the last position.
        SelectionCase{"DraggedUpAndLeft",
                      [](H& h) { h.move(0, 0).press(200, 150).move(200, 150).move(120, 90).press(100, 80); },
                      {100, 80, 200, 150},
                      0},
        SelectionCase{"BothAndMiddleButtonsIgnored",
                      [](H& h) {
                          // Button words 3 (both) and 4 (middle) before the first corner are
                          // passed over; the first corner comes from the left press at (30, 40).
                          h.move(10, 10).press(10, 10, H::kBoth).press(12, 12, H::kMiddle).move(12, 12);
                          h.press(30, 40).move(30, 40);
                          // The same words while dragging are passed over too; the left press at
                          // (80, 90) gives the second corner.
                          h.press(60, 70, H::kBoth).press(65, 75, H::kMiddle).move(65, 75).press(80, 90);
                      },
                      {30, 40, 80, 90},
                      0},
        SelectionCase{"RightPressAfterFirstCornerStillWritesCorners",
                      [](H& h) { h.move(0, 0).press(200, 20).move(200, 20).move(150, 60).press(150, 60, H::kRight); },
                      {150, 20, 200, 60},
                      1},
        SelectionCase{
            "SameCornerTwice", [](H& h) { h.move(0, 0).press(7, 9).move(7, 9).press(7, 9); }, {7, 9, 7, 9}, 0}),
    [](const auto& tp) { return tp.param.name; });

// While dragging from (200,150) to (120,90) the outline is drawn in colour 255 by exclusive-or,
// with registers 15 and 255 both at 63,63,63, the top of the 6-bit range.
TEST_F(SelectionTest, OutlineIsExclusiveOrInWhiteWhileDragging) {
    host.move(0, 0).press(200, 150).move(200, 150).move(120, 90);
    host.observe([&](pc::Machine&) {
        const Picture now = Screen();
        // Probes on the outline: both corners and one point each on the top, left and right edges;
        // (160,120) lies inside.
        for (auto [x, y] : {std::array{120, 90}, {200, 150}, {160, 90}, {120, 120}, {200, 100}}) {
            EXPECT_EQ(Pixel(now, x, y), Pixel(pattern, x, y) ^ 255) << x << "," << y;
        }
        EXPECT_EQ(Pixel(now, 160, 120), Pixel(pattern, 160, 120));
        EXPECT_EQ(Register(255), (Rgb{63, 63, 63}));
        EXPECT_EQ(Register(15), (Rgb{63, 63, 63}));
    });
    host.press(120, 90);
    Select();
    // A second exclusive-or removes the outline, leaving the pattern.
    EXPECT_EQ(Screen(), pattern);
}

TEST_F(SelectionTest, BoxReadsAnOverlappingSourceAsItWasBefore) {
    // Source columns 100..109 and rows 100..109, doubled into 105..124 x 100..119.
    host.move(0, 0).press(100, 100).move(100, 100).press(110, 110);
    // The destination (105,100)-(125,120) overlaps source columns 105..109, yet every pixel must
    // still come from the picture as it was.
    host.move(110, 110).press(105, 100).move(105, 100).move(125, 120);
    host.observe([&](pc::Machine&) {
        // The source stays marked while the destination is chosen.
        EXPECT_EQ(Pixel(Screen(), 100, 105), Pixel(pattern, 100, 105) ^ 255);
    });
    host.press(125, 120);
    quilton::BoxRescale(*ui, cancelled, pictureChanged);

    const Picture after = Screen();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inDestination = x >= 105 && x < 125 && y >= 100 && y < 120;
            // A destination pixel takes the source pixel at half its offset: (107,101) reads
            // (101,100) and (124,119) reads (109,109).
            const uint8_t expected =
                inDestination ? Pixel(pattern, 100 + (x - 105) / 2, 100 + (y - 100) / 2) : Pixel(pattern, x, y);
            ASSERT_EQ(Pixel(after, x, y), expected) << x << "," << y;
        }
    }
    // A completed rescale sets pictureChanged to 1 and leaves cancelled at 0.
    EXPECT_EQ(pictureChanged, 1);
    EXPECT_EQ(cancelled, 0);
    ExpectMarkColoursGivenBack();
    EXPECT_EQ(host.stepsLeft(), 0u);
}

// A Box that ends without a rescale leaves the picture and PictureChanged as
// they were, so the Scale bar asks no confirmation.
struct BoxCase {
    std::string name;
    std::function<void(ScriptedHost&)> script;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class BoxWithoutRescale : public SelectionTest, public ::testing::WithParamInterface<BoxCase> {};

// Even the right-press cases leave cancelled at 0 here.
TEST_P(BoxWithoutRescale, ChangesNothing) {
    GetParam().script(host);
    quilton::BoxRescale(*ui, cancelled, pictureChanged);
    EXPECT_EQ(Screen(), pattern);
    EXPECT_EQ(pictureChanged, 0);
    EXPECT_EQ(cancelled, 0);
    ExpectMarkColoursGivenBack();
    EXPECT_EQ(host.stepsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BoxWithoutRescale,
                         ::testing::Values(BoxCase{"CancelledAtSource",
                                                   [](H& h) { h.move(0, 0).press(5, 5, H::kRight); }},
                                           BoxCase{"CancelledAtDestination",
                                                   [](H& h) {
                                                       // A full source from (10,60) to (30,80), then a
                                                       // right press while the destination is being chosen.
                                                       h.move(0, 0).press(10, 60).move(10, 60).press(30, 80);
                                                       h.move(30, 80).press(200, 100).move(200, 100).press(220, 120,
                                                                                                           H::kRight);
                                                   }},
                                           BoxCase{"SourceOfWidthZero",
                                                   [](H& h) {
                                                       // Both source corners have x = 50, a width of zero;
                                                       // the destination is still chosen in full.
                                                       h.move(0, 0).press(50, 60).move(50, 60).press(50, 90);
                                                       h.move(50, 90).press(0, 100).move(0, 100).press(40, 140);
                                                   }},
                                           BoxCase{"SourceOfHeightZero",
                                                   [](H& h) {
                                                       // Here both source corners have y = 60, a height of
                                                       // zero.
                                                       h.move(0, 0).press(50, 60).move(50, 60).press(90, 60);
                                                       h.move(90, 60).press(0, 100).move(0, 100).press(40, 140);
                                                   }}),
                         [](const auto& tp) { return tp.param.name; });

}  // namespace
}  // namespace quiltest
