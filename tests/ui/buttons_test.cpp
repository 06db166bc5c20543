// Buttons as drawn pixels and records, and the click loop that waits on them.
#include <gtest/gtest.h>

#include "converter/ui/ui_context.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/crt/runtime.h"
#include "platform/pc/dos/dos.h"
#include "tests/support/scripted_host.h"

namespace {

using quiltest::ScriptedHost;
using quilton::Button;
using quilton::DrawButton;

// Members are built in declaration order, so host_ exists before machine_ takes its address, and
// machine_ before graphics_, runtime_, services_ and ui_, which take it or each other.
class ButtonsTest : public testing::Test {
protected:
    ButtonsTest()
        : machine_(pc::MachineSettings{}, &host_),
          graphics_(machine_),
          runtime_(machine_),
          services_(machine_, graphics_, runtime_, {0x2000, 0x100}),
          ui_(services_) {
        int driver = 0, mode = 0;
        // Pixel reads video memory as 320 bytes a row from 0xA0000; the tests depend on initgraph
        // leaving the screen in that layout.
        graphics_.initgraph(&driver, &mode, "");
    }
    // Example: (53, 40) reads 0xA0000 + 40 * 320 + 53 = 0xA0000 + 12853.
    uint8_t Pixel(int x, int y) { return machine_.memory().read8(0xA0000 + uint32_t(y * 320 + x)); }

    ScriptedHost host_;
    pc::PersonalComputer machine_;
    gfx::Graphics graphics_;
    pc::Runtime runtime_;
    quilton::Services services_;
    quilton::UiContext ui_;
};

TEST_F(ButtonsTest, RecordAndSizeFollowTheLabel) {
    Button b;
    DrawButton(graphics_, 10, 30, 0, "Next", 7, b);
    EXPECT_EQ(std::string(b.label.data()), "Next");
    // The hit box is 4 pixels in from x and y on the left and top: 10 + 4 = 14 and 30 + 4 = 34.
    EXPECT_EQ(b.hitLeft, 14);
    EXPECT_EQ(b.hitRight, 50);  // x + 8 * 4 + 8
    EXPECT_EQ(b.hitTop, 34);
    EXPECT_EQ(b.hitBottom, 46);
    // 44 pixels wide (x .. x + 43) and 20 high.
    EXPECT_EQ(Pixel(53, 40), 0);
    // On the first draw the background is also 0, so both reads give 0; the repaint in colour 9
    // below is what tells frame from background.
    EXPECT_EQ(Pixel(54, 40), 0) << "nothing right of the button";
    graphics_.setfillstyle(1, 9);
    graphics_.bar(0, 0, 319, 199);
    DrawButton(graphics_, 10, 30, 0, "Next", 7, b);
    EXPECT_EQ(Pixel(53, 40), 0);
    EXPECT_EQ(Pixel(54, 40), 9);
    // Row 49 (y + 19) is the bottom frame and row 50 is outside, so the button is 20 rows high.
    EXPECT_EQ(Pixel(30, 49), 0);
    EXPECT_EQ(Pixel(30, 50), 9);
}

TEST_F(ButtonsTest, RaisedAndPressedLooksSwapTheBevels) {
    struct Look {
        int16_t state;
        uint8_t topLeft, bottomRight, inner, face;
    };
    // Both looks are drawn at the same place, so the second draw must repaint every pixel checked;
    // the pressed look moves the white (15) to the inner line at x + 3.
    for (const Look look : {Look{0, 15, 8, 0, 7}, Look{1, 8, 7, 15, 7}}) {
        Button b;
        DrawButton(graphics_, 10, 30, look.state, "Next", 7, b);
        EXPECT_EQ(Pixel(10, 40), 0) << "outer frame";
        EXPECT_EQ(Pixel(11, 40), look.topLeft) << look.state;
        EXPECT_EQ(Pixel(30, 31), look.topLeft) << look.state;
        EXPECT_EQ(Pixel(51, 40), look.bottomRight) << look.state;
        EXPECT_EQ(Pixel(30, 48), look.bottomRight) << look.state;
        EXPECT_EQ(Pixel(13, 40), look.inner) << look.state;
        EXPECT_EQ(Pixel(15, 35), look.face) << look.state;
        EXPECT_EQ(Pixel(10, 30), 0) << "corner";
    }
}

TEST_F(ButtonsTest, HitAreaIsStrictlyInsideTheEdges) {
    DrawButton(graphics_, 10, 30, 0, "Next", 7, ui_.buttonTable[0]);
    // On hit left and hit top: ignored; one pixel in: the click.
    host_.move(0, 0).press(14, 40).move(14, 40).press(20, 34).move(20, 34).press(15, 35).move(15, 35);
    // Presses on hitLeft (14) or hitTop (34) do not count; only the press at (15, 35) does, and
    // button 0 is returned.
    EXPECT_EQ(quilton::WaitForClick(ui_, 1), 0);
    EXPECT_EQ(host_.stepsLeft(), 0u);
    // Only one 250 delay is asked for in the whole wait, so the two ignored presses add none.
    EXPECT_EQ(host_.delays(), std::vector<uint32_t>{250});
}

TEST_F(ButtonsTest, AHeldButtonIsNotAClickAndAnyButtonCounts) {
    DrawButton(graphics_, 10, 30, 0, "One", 7, ui_.buttonTable[0]);
    DrawButton(graphics_, 100, 30, 0, "Two", 7, ui_.buttonTable[1]);
    // The first step already holds the left button over One; that press is passed over and the
    // right-button press over Two is taken.
    host_.press(20, 40).move(20, 40).press(110, 40, ScriptedHost::kRight).move(110, 40);
    EXPECT_EQ(quilton::WaitForClick(ui_, 2), 1);
    EXPECT_EQ(host_.stepsLeft(), 0u);
}

TEST_F(ButtonsTest, TheClickedButtonShowsReversedAndItsRecordFollows) {
    DrawButton(graphics_, 10, 30, 1, "Next", 7, ui_.buttonTable[0]);
    // The button was drawn pressed (state 1, top-left bevel 8); while the release is awaited it
    // shows 15, the raised look.
    host_.move(0, 0).press(20, 40).observe(
        [&](pc::Machine&) { EXPECT_EQ(Pixel(11, 40), 15) << "raised look while the release is awaited"; });
    host_.move(20, 40);
    EXPECT_EQ(quilton::WaitForClick(ui_, 1), 0);
    // The record's state follows the reversed look, from 1 to 0.
    EXPECT_EQ(ui_.buttonTable[0].state, 0);
}

}  // namespace
