// SHOW on the virtual PC: what it puts on the screen for each kind of file,
// and the one line and status it ends with when it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/pc/bios/video.h"
#include "platform/pc/dos/dos.h"
#include "programs/machine_setup.h"
#include "tests/support/memory_use.h"
#include "tests/support/picture_encoders.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_host.h"

namespace quiltest {
namespace {

namespace fixtures = common::fixtures;

// Each test gets its own folder mapped as drive C and a machine with the programs registered, so
// SHOW runs as a DOS command would. host_ is declared before machine_ because the machine is built
// with its address.
class Show : public testing::Test {
protected:
    Show() : folder_("show"), machine_({}, &host_) {
        pc::Dos::of(machine_).mapDrive('C', folder_.path());
        programs::registerPrograms(machine_);
    }

    // Writes encoded fixture bytes into the folder behind drive C, where SHOW finds them by name.
    void Put(const std::string& name, const fixtures::Bytes& bytes) {
        WriteFile(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }

    // Runs SHOW, notes the screen while it waits for its key, and gives that key.
    int RunShow(const std::string& arguments) {
        host_
            .observe([this](pc::Machine& m) {
                // The copies are taken inside the callback because after the key the test expects
                // mode 0x03 again. 64000 bytes is the 320 by 200 screen of mode 0x13 at one byte
                // per pixel. The DAC is kept as raw bytes so it can be compared with a palette
                // file.
                shownMode_ = pc::VideoCard::of(m).mode();
                shownPixels_.assign(
                    reinterpret_cast<const char*>(m.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, 64000).data()),
                    64000);
                const auto& dac = pc::VideoCard::of(m).dac();
                shownPalette_.assign(dac.begin(), dac.end());
            })
            .key("esc");
        return pc::Dos::of(machine_).runCommand("SHOW " + arguments);
    }

    ScratchFolder folder_;
    ScriptedHost host_;
    pc::PersonalComputer machine_;
    uint8_t shownMode_ = 0;
    std::string shownPixels_, shownPalette_;
};

TEST_F(Show, ARawPictureAndAnIndexedPngShowTheirExactPixelsAndPalette) {
    const fixtures::IndexedFixture pattern = fixtures::screenPattern();
    std::string sixBit(768, '\0');
    // A .PAL holds six-bit DAC values, so each eight-bit palette byte is shifted down two bits:
    // 255 becomes 63. The PNG carries the eight-bit values and must end with the same DAC.
    for (size_t i = 0; i < 768; ++i) sixBit[i] = char(pattern.palette[i] >> 2);
    WriteFile(folder_ / "SHOT.SCR", std::string(pattern.indices.begin(), pattern.indices.end()));
    WriteFile(folder_ / "SHOT.PAL", sixBit);
    Put("SHOT.PNG", fixtures::encodePng(pattern));
    // The lowercase name must still find SHOT.SCR and its SHOT.PAL.
    for (const char* name : {"shot.scr", "SHOT.PNG"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunShow(name), 0);
        EXPECT_EQ(shownMode_, 0x13);
        EXPECT_EQ(shownPixels_, std::string(pattern.indices.begin(), pattern.indices.end()));
        EXPECT_EQ(shownPalette_, sixBit);
        EXPECT_EQ(pc::VideoCard::of(machine_).mode(), 0x03) << "text mode again after the key";
    }
}

TEST_F(Show, WhatCannotBeShownIsOneLineAndStatusOne) {
    Put("BROKEN.JPG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
    Put("NOTES.TXT", {'h', 'e', 'l', 'l', 'o'});
    WriteFile(folder_ / "LONE.SCR", std::string(64000, '\x01'));
    struct Case {
        const char* arguments;
        const char* message;
    };
    // LONE.SCR has the size of a picture but no LONE.PAL beside it, so the message names the
    // palette's file.
    for (const Case c :
         {Case{"", "Usage: SHOW FILE"}, Case{"NOSUCH.PNG", "SHOW: NOSUCH.PNG: the file cannot be opened"},
          Case{"BROKEN.JPG", "SHOW: BROKEN.JPG: "}, Case{"NOTES.TXT", "SHOW: NOTES.TXT: "},
          Case{"LONE.SCR", "SHOW: LONE.PAL: the palette beside the picture cannot be opened"}}) {
        SCOPED_TRACE(c.arguments);
        // Only what this run adds to output 2 is checked. rfind at position 0 is a prefix test, so
        // the cases for BROKEN.JPG and NOTES.TXT fix only the start of their line.
        const size_t before = host_.output(2).size();
        EXPECT_EQ(pc::Dos::of(machine_).runCommand(std::string("SHOW ") + c.arguments), 1);
        const std::string said = host_.output(2).substr(before);
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(pc::VideoCard::of(machine_).mode(), 0x03);
    }
}

// A file far larger than any picture is refused by its size, before it is
// read: SHOW's memory does not grow by what the file holds.
TEST_F(Show, AFileTooLargeIsRefusedBeforeItIsRead) {
    WriteFile(folder_ / "HUGE.BMP", "BM");
    std::filesystem::resize_file(folder_ / "HUGE.BMP", 70'000'000);  // sparse: no disk taken
    // The peak is restarted so the check covers only this run. 16 * 1024 kilobytes is 16 MiB, far
    // below the 70,000,000 bytes that reading the whole file would take.
    RestartMemoryPeak();
    const long before = ResidentKilobytes();
    const size_t said = host_.output(2).size();
    EXPECT_EQ(pc::Dos::of(machine_).runCommand("SHOW HUGE.BMP"), 1);
    EXPECT_EQ(host_.output(2).substr(said), "SHOW: HUGE.BMP: the file is too large to be a picture\r\n");
    EXPECT_LT(PeakResidentKilobytes() - before, 16 * 1024) << "kilobytes beyond the start";
}

}  // namespace
}  // namespace quiltest
