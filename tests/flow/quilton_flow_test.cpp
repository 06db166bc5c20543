// QUILTON's bars and Keep Changes, run in-process on a machine whose host
// plays a scripted user and looks at the screen at chosen polls.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "converter/engine/colour/base_colours.h"
#include "converter/flow/quilton_program.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/shell/command_interpreter.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace quiltest;

class QuiltonFlow : public testing::Test {
protected:
    explicit QuiltonFlow(pc::MachineSettings settings = {}) : folder_("flow"), machine_(settings, &host_) {
        folder_.AddSamplePicture();
        pc::Dos::of(machine_).mapDrive('C', folder_.path());
        pc::registerCommandInterpreter(pc::Dos::of(machine_));
        pc::Dos::of(machine_).registerProgram("QUILTON", quilton::QuiltonMain);
    }

    // Runs QUILTON to its end; -1 when the script ran out first.
    int Run() {
        try {
            return pc::Dos::of(machine_).runCommand("QUILTON");
        } catch (const ScriptExhausted&) {
            return -1;
        }
    }

    ScriptedHost& Click(Spot s, uint16_t buttons = ScriptedHost::kLeft) {
        return host_.move(s.x, s.y).click(s.x, s.y, buttons);
    }
    ScriptedHost& Look(std::function<void()> check) {
        return host_.observe([check](pc::Machine&) { check(); });
    }

    uint8_t Pixel(int x, int y) const { return machine_.memory().read8(0xA0000 + uint32_t(y * 320 + x)); }
    std::array<uint8_t, 3> Register(int reg) const {
        const auto& dac = pc::VideoCard::of(machine_).dac();
        return {dac[size_t(reg) * 3], dac[size_t(reg) * 3 + 1], dac[size_t(reg) * 3 + 2]};
    }
    std::string Output() const { return ReadFile(folder_ / "QUIL.ANS"); }

    ScratchFolder folder_;
    ScriptedHost host_;
    pc::PersonalComputer machine_;
};

TEST_F(QuiltonFlow, ColorBarShowsItsGreysWhileItWaitsAndThreshStaysPressed) {
    host_.key("space");
    Look([&] {
        EXPECT_EQ(Register(0), (std::array<uint8_t, 3>{0, 0, 0}));
        EXPECT_EQ(Register(7), (std::array<uint8_t, 3>{42, 42, 42}));
        EXPECT_EQ(Register(8), (std::array<uint8_t, 3>{21, 21, 21}));
        EXPECT_EQ(Register(15), (std::array<uint8_t, 3>{63, 63, 63}));
    });
    Click(kColorThresh);
    Look([&] {
        // The bar again: Thresh now drawn pressed (dark grey upper-left bevel).
        EXPECT_EQ(Pixel(128 + 1, 13), 8);
        EXPECT_EQ(Pixel(72 + 1, 13), 15) << "Level stays raised";
    });
    // A second Thresh shows the button raised while the click is taken.
    host_.move(kColorThresh.x, kColorThresh.y).press(kColorThresh.x, kColorThresh.y);
    Look([&] { EXPECT_EQ(Pixel(128 + 1, 13), 15); });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(host_.stepsLeft(), 0u);
}

TEST_F(QuiltonFlow, KeepChangesViewDiscardsOneKeyAndNoBringsBackTheLastCommit) {
    std::string reducedPicture;
    host_.key("space");
    Click(kColorNext);
    Look([&] {
        // Scale bar on screen; rows 26.. are the committed picture.
        reducedPicture.assign(reinterpret_cast<const char*>(&machine_.memory().block(0xA0000, 64000)[0]), 64000);
    });
    Click(kScaleNext);
    host_.move(kFilterBlend.x, kFilterBlend.y).click(kFilterBlend.x, kFilterBlend.y);
    // Keep Changes: View, two keys while the whole picture shows, a press.
    Click(kKeepView);
    host_.key("a").key("b").press(10, 100).move(10, 100);
    Look([&] {
        const auto waiting = pc::Keyboard::of(machine_).peekKey();
        ASSERT_TRUE(waiting.has_value());
        EXPECT_EQ(*waiting & 0xFF, 'b') << "the first key was discarded, the second waits";
        EXPECT_EQ(Pixel(4 + 8 * 2 + 1, 9 + 3), 15) << "the Keep Changes bar is back";
    });
    Click(kKeepNo);
    Look([&] {
        for (int i = 26 * 320; i < 64000; ++i) {
            ASSERT_EQ(Pixel(i % 320, i / 320), uint8_t(reducedPicture[size_t(i)])) << "pixel " << i;
        }
    });
    Click(kFilterNext);
    Click(kPaintNext);
    Click(kScanShade);
    EXPECT_EQ(Run(), 0);
    // No took the blend back: the output is that of a run with no changes.
    EXPECT_EQ(Output(), ReadFile(SourceDir() / "tests" / "scenarios" / "expected" / "sample_next_shade.ans"));
}

TEST_F(QuiltonFlow, PaintBarSwatchShowsTheCurrentColour) {
    host_.key("space");
    Click(kColorNext);
    Click(kScaleNext);
    Click(kFilterNext);
    Look([&] {
        EXPECT_EQ(Pixel(258, 12), 15) << "white at start";
        EXPECT_EQ(Pixel(250, 12), 0) << "black inner frame";
        EXPECT_EQ(Pixel(249, 12), 15) << "white outer frame";
    });
    // The picker: light red (12) is the fifth button of the lower row.
    Click(kPaintColor);
    Click(Spot{200, 36});
    Look([&] { EXPECT_EQ(Pixel(258, 12), 12) << "the next Paint bar shows the new colour"; });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(host_.stepsLeft(), 0u);
}

TEST_F(QuiltonFlow, AShortPaletteFileLeavesTheRestBlackAndKeepsSixBits) {
    // Entry 1 is (85, 85, 85) in the file: its low 6 bits make dark grey 21.
    WriteFile(folder_ / "QUILTON.PAL", std::string("\x00\x00\x00\x55\x55\x55", 6));
    host_.key("space");
    Look([&] {
        EXPECT_EQ(Register(1), (std::array<uint8_t, 3>{21, 21, 21})) << "preview of entry 1: dark grey";
        for (int reg = 2; reg < 256; ++reg) {
            if (reg == 7 || reg == 8 || reg == 15) continue;  // the Color bar's own greys
            ASSERT_EQ(Register(reg), (std::array<uint8_t, 3>{0, 0, 0})) << reg;
        }
    });
    EXPECT_EQ(Run(), -1);
}

// A machine shown where the graphics screen cannot be (a text terminal).
class QuiltonFlowWithoutGraphics : public QuiltonFlow {
protected:
    QuiltonFlowWithoutGraphics() : QuiltonFlow(Settings()) {}
    static pc::MachineSettings Settings() {
        pc::MachineSettings settings;
        settings.graphicsDisplay = false;
        return settings;
    }
};

TEST_F(QuiltonFlowWithoutGraphics, AScreenThatCannotOpenEndsWithTheGraphicsErrorLine) {
    host_.key("space");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(host_.output(1), "Graphics System Error: Graphics hardware not detected\r\n");
}

TEST_F(QuiltonFlow, AnOutputThatCannotBeCreatedIsReportedWithStatusOne) {
    std::filesystem::create_directory(folder_ / "QUIL.ANS");
    host_.key("space");
    Click(kColorNext);
    Click(kScaleNext);
    Click(kFilterNext);
    Click(kPaintNext);
    Click(kScanShade);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(host_.output(2).find("QUIL.ANS cannot be created"), std::string::npos) << host_.output(2);
    EXPECT_EQ(pc::VideoCard::of(machine_).mode(), 0x03) << "graphics mode was left first";
}

// A drive that stops answering once QUILTON.SCR is open (a disk taken out):
// the read fails, and the start-up ends before anything is loaded.
TEST_F(QuiltonFlow, APictureWhoseReadFailsEndsTheStartUpWithItsError) {
    const pc::FarPtr dos = machine_.vector(0x21);
    machine_.setVector(0x21, machine_.allocateRomEntry([dos](pc::Machine& m, pc::Registers& r) {
        const bool openingPicture =
            r.ah() == 0x3D && pc::readAsciz(m.memory(), pc::FarPtr{r.ds, r.dx}) == "QUILTON.SCR";
        m.callHandler(dos, r);
        if (openingPicture && !r.carry()) pc::Dos::of(m).setDriveFault('C', pc::DriveFault::NotReady);
    }));
    host_.key("space");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(host_.output(2), "ERROR: QUILTON.SCR image cannot be read. \r\n");
    EXPECT_EQ(pc::VideoCard::of(machine_).mode(), 0x03) << "the start-up panel stays";
}

}  // namespace
