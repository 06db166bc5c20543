// The 2x/3x/4x zoom frame: pointer ranges, the frame's drawing, accepting and
// cancelling, driven by scripted mouse input on the virtual PC.
#include <functional>
#include <ostream>
#include <string>

#include "converter/tools/selection.h"
#include "tests/tools/interactive_fixture.h"

namespace quiltest {
namespace {

using H = ScriptedHost;

class ZoomTest : public InteractiveTest {
protected:
    void Zoom(int16_t factor) { quilton::ZoomRescale(*ui, factor, cancelled, pictureChanged); }

    // Every destination pixel repeats source pixel (ox + x / f, oy + y / f).
    void ExpectEnlarged(int ox, int oy, int f) {
        const Picture after = Screen();
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                ASSERT_EQ(Pixel(after, x, y), Pixel(pattern, ox + x / f, oy + y / f)) << x << "," << y;
            }
        }
    }

    // After the driver reset: centred, hidden, default ranges.
    void ExpectDriverReset() {
        pc::MouseDriver& mouse = pc::MouseDriver::of(*machine);
        EXPECT_FALSE(mouse.pointerVisible());
        EXPECT_EQ(mouse.driverX(), 320);
        EXPECT_EQ(mouse.driverY(), 100);
        mouse.hostMoveToPixel(319, 199);
        EXPECT_EQ(mouse.driverX(), 638);
        EXPECT_EQ(mouse.driverY(), 199);
    }

    int16_t cancelled = 0;
    int16_t pictureChanged = 0;
};

struct AcceptCase {
    std::string name;
    std::function<void(ScriptedHost&)> script;
    int originX, originY;
    friend void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }
};

class ZoomAccepts : public ZoomTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(ZoomAccepts, EnlargesTheFramedAreaTwice) {
    GetParam().script(host);
    Zoom(2);
    ExpectEnlarged(GetParam().originX, GetParam().originY, 2);
    EXPECT_EQ(pictureChanged, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Register(255), kColour255);
    EXPECT_EQ(host.stepsLeft(), 0u);
    ExpectDriverReset();
}

// Steps: the release wait, the read that draws the frame, the reads until a
// change; a move takes one more read to draw the frame at its new place.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ZoomAccepts,
    ::testing::Values(
        AcceptCase{"LeftAtOnce", [](H& h) { h.move(0, 0).move(0, 0).press(0, 0); }, 0, 0},
        AcceptCase{"BothAfterMoving",
                   [](H& h) { h.move(0, 0).move(0, 0).move(20, 10).move(20, 10).press(20, 10, H::kBoth); }, 20, 10},
        AcceptCase{"MiddleAfterMoving",
                   [](H& h) { h.move(0, 0).move(0, 0).move(33, 7).move(33, 7).press(33, 7, H::kMiddle); }, 33, 7},
        // The press comes with a move: the area is where the pointer is now.
        AcceptCase{"PressWhileMoving", [](H& h) { h.move(0, 0).move(0, 0).press(40, 30); }, 40, 30},
        // A range of 0..160 pixels: the pointer stops where the frame meets the edge.
        AcceptCase{"ClampedAtFarEdge",
                   [](H& h) { h.move(0, 0).move(0, 0).move(319, 199).move(319, 199).press(319, 199); }, 160, 100}),
    [](const auto& tp) { return tp.param.name; });

TEST_F(ZoomTest, FourTimesAtFarBottomRightDrawsOnlyTheEdgesOnScreen) {
    host.move(0, 0).move(0, 0).move(319, 199).move(319, 199);
    host.observe([&](pc::Machine& m) {
        const Picture now = Screen();
        // The frame (240, 150)-(320, 200): its left and top edges show.
        for (auto [x, y] : {std::array{240, 150}, {240, 199}, {319, 150}, {280, 150}}) {
            EXPECT_EQ(Pixel(now, x, y), Pixel(pattern, x, y) ^ 255) << x << "," << y;
        }
        for (auto [x, y] : {std::array{319, 170}, {280, 199}, {280, 170}}) {
            EXPECT_EQ(Pixel(now, x, y), Pixel(pattern, x, y)) << x << "," << y;
        }
        EXPECT_EQ(Register(255), (Rgb{63, 63, 63}));
        EXPECT_FALSE(pc::MouseDriver::of(m).pointerVisible());
    });
    host.press(319, 199);
    Zoom(4);
    ExpectEnlarged(240, 150, 4);
    EXPECT_EQ(pictureChanged, 1);
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(ZoomTest, RightButtonCancelsAndGivesTheDriverItsDefaultRange) {
    host.move(0, 0).move(0, 0).move(100, 50).move(100, 50).press(100, 50, H::kRight);
    Zoom(2);
    EXPECT_EQ(Screen(), pattern);
    EXPECT_EQ(pictureChanged, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Register(255), kColour255);
    EXPECT_EQ(host.stepsLeft(), 0u);
    ExpectDriverReset();
}

TEST_F(ZoomTest, ButtonHeldWhenStartingIsNotTakenAsAChoice) {
    // Left over from the bar's click: the zoom first waits for its release.
    host.press(0, 0).press(0, 0).move(0, 0).move(0, 0).move(10, 20).move(10, 20).press(10, 20);
    Zoom(2);
    ExpectEnlarged(10, 20, 2);
    EXPECT_EQ(host.stepsLeft(), 0u);
}

}  // namespace
}  // namespace quiltest
