// The Paint stage's tools driven by scripted input on the virtual PC: the
// colour picker, the Fill tool's mouse loop and the Line tool.
#include <cstdlib>

#include "converter/tools/paint_tools.h"
#include "tests/tools/interactive_fixture.h"

namespace quiltest {
namespace {

using H = ScriptedHost;

int PickerX(int colour) { return 54 + 34 * (colour % 8); }
int PickerY(int colour) { return colour < 8 ? 3 : 26; }

using PickColourTest = InteractiveTest;

TEST_F(PickColourTest, FirstLookShowsWhitePressedAndClickChoosesAnother) {
    int16_t current = 15;
    host.observe([&](pc::Machine&) {
        const Picture now = Screen();
        for (int colour = 0; colour < 16; ++colour) {
            EXPECT_EQ(Pixel(now, PickerX(colour) + 8, PickerY(colour) + 8), colour) << colour;
            if (colour == 15) {
                EXPECT_TRUE(ShowsPressed(now, PickerX(colour), PickerY(colour)));
            } else {
                EXPECT_TRUE(ShowsRaised(now, PickerX(colour), PickerY(colour))) << colour;
            }
        }
    });
    host.click(PickerX(3) + 9, PickerY(3) + 10);
    EXPECT_EQ(quilton::PickColour(*ui, current), 3);
    EXPECT_EQ(current, 3);
    EXPECT_EQ(host.delays(), (std::vector<uint32_t>{250, 250}));
    EXPECT_EQ(Screen(), pattern);  // the strip is back
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(PickColourTest, ClickOnTheCurrentColourKeepsItAndShowsItRaised) {
    int16_t current = 5;
    host.move(0, 100).press(PickerX(5) + 5, PickerY(5) + 5);
    host.observe([&](pc::Machine&) { EXPECT_TRUE(ShowsRaised(Screen(), PickerX(5), PickerY(5))); });
    host.move(PickerX(5) + 5, PickerY(5) + 5);
    EXPECT_EQ(quilton::PickColour(*ui, current), 5);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(ui->buttonTable[5].state, 0);
    EXPECT_EQ(host.delays(), (std::vector<uint32_t>{250, 250}));
    EXPECT_EQ(Screen(), pattern);
}

class FillToolTest : public InteractiveTest {
protected:
    quilton::FillState fill;
};

TEST_F(FillToolTest, RightClickAloneEndsWithoutFilling) {
    host.observe([&](pc::Machine& m) {
        // The pointer starts in the middle of the screen, shown.
        EXPECT_EQ(pc::MouseDriver::of(m).driverX(), 320);
        EXPECT_EQ(pc::MouseDriver::of(m).driverY(), 100);
        EXPECT_TRUE(pc::MouseDriver::of(m).pointerVisible());
    });
    host.press(50, 60, H::kRight).move(50, 60);
    quilton::FillTool(*ui, 12, fill);
    EXPECT_EQ(fill.FillColour, 12);
    EXPECT_EQ(Screen(), pattern);
    EXPECT_FALSE(pc::MouseDriver::of(*machine).pointerVisible());
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(FillToolTest, LeftClicksFillIgnoreOtherButtonsAndDiscardKeys) {
    // A box of colour 3 on colour 9, reaching into the strip under the bars.
    Picture picture(64000, 9);
    for (int y = 30; y < 70; ++y) {
        for (int x = 100; x < 140; ++x) picture[size_t(y * 320 + x)] = 3;
    }
    Show(picture);

    host.move(0, 0).click(110, 60);  // fills the box
    host.click(115, 65, H::kBoth);   // ignored
    host.key("a").key("b").observe([](pc::Machine& m) { EXPECT_TRUE(pc::Keyboard::of(m).bufferHasKey()); });
    host.click(120, 40);             // already the fill colour: nothing
    host.click(5, 150, H::kMiddle);  // ignored
    host.click(5, 150, H::kRight);
    quilton::FillTool(*ui, 12, fill);

    Picture expected = picture;
    for (int y = 30; y < 70; ++y) {
        for (int x = 100; x < 140; ++x) expected[size_t(y * 320 + x)] = 12;
    }
    EXPECT_EQ(Screen(), expected);
    EXPECT_EQ(fill.FillTarget, 12);
    EXPECT_FALSE(pc::Keyboard::of(*machine).bufferHasKey());
    // The strip saved at the end holds the filled pixels.
    std::vector<uint8_t> strip(ui->BarImage.size());
    graphics->getimage(0, 0, quilton::kStripRight, quilton::kStripBottom, strip.data());
    EXPECT_EQ(ui->BarImage, strip);
    EXPECT_EQ(host.stepsLeft(), 0u);
}

class LineToolTest : public InteractiveTest {};

TEST_F(LineToolTest, ZeroLengthSegmentMarksTheAnchorThenRightClicksEnd) {
    host.move(60, 70).press(60, 70).move(60, 70);  // anchor
    host.press(60, 70).move(60, 70);               // the same place: a segment of length 0
    host.press(60, 70, H::kRight).move(60, 70);    // ends the polyline
    host.press(60, 70, H::kRight);                 // no polyline open: ends the tool
    quilton::LineTool(*ui, 12);

    const auto changed = Differences(pattern, Screen());
    ASSERT_EQ(changed.size(), 3u);  // one point, 3 pixels thick
    bool anchorPainted = false;
    for (auto [x, y] : changed) {
        EXPECT_EQ(Pixel(Screen(), x, y), 12);
        EXPECT_LE(std::abs(x - 60) + std::abs(y - 70), 1);
        anchorPainted = anchorPainted || (x == 60 && y == 70);
    }
    EXPECT_TRUE(anchorPainted);
    EXPECT_FALSE(pc::MouseDriver::of(*machine).pointerVisible());
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(LineToolTest, PolylineCommitsThickSegmentsAndLeavesNoPreview) {
    host.move(20, 100).press(20, 100).move(20, 100).move(80, 120);
    host.observe([&](pc::Machine&) {
        // The preview: colour 15 in exclusive-or, 3 pixels thick.
        const Picture now = Screen();
        for (auto [x, y] : {std::array{20, 99}, {20, 100}, {20, 101}, {80, 119}, {80, 120}, {80, 121}}) {
            EXPECT_EQ(Pixel(now, x, y), Pixel(pattern, x, y) ^ 15) << x << "," << y;
        }
    });
    host.press(80, 120).move(80, 120);
    host.move(80, 140).move(80, 160).press(80, 160).move(80, 160);
    host.move(150, 20).press(150, 20, H::kRight).move(150, 20);
    host.press(0, 0, H::kRight);
    quilton::LineTool(*ui, 12);
    const Picture result = Screen();

    // The tool gives back the one-pixel style: a later outline is thin.
    graphics->setcolor(5);
    graphics->rectangle(200, 150, 210, 160);
    EXPECT_EQ(Pixel(Screen(), 200, 155), 5);
    EXPECT_EQ(Pixel(Screen(), 199, 155), Pixel(pattern, 199, 155));
    EXPECT_EQ(Pixel(Screen(), 201, 155), Pixel(pattern, 201, 155));

    Show(pattern);
    graphics->setcolor(12);
    graphics->setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
    graphics->line(20, 100, 80, 120);
    graphics->line(80, 120, 80, 160);
    EXPECT_EQ(result, Screen());
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(LineToolTest, FirstPressOtherThanLeftEndsAtOnce) {
    host.move(30, 30).press(30, 30, H::kMiddle);
    quilton::LineTool(*ui, 12);
    EXPECT_EQ(Screen(), pattern);
    EXPECT_EQ(host.stepsLeft(), 0u);
}

}  // namespace
}  // namespace quiltest
