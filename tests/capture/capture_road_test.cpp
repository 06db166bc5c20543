// The whole road, as a person takes it: QUILCAP stays resident, SHOW shows a
// photo of their own, Ctrl-T captures it, QUILTON converts the capture, and
// QUILCAP QUIT leaves the machine as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/picture_import.h"
#include "platform/pc/dos/dos.h"
#include "programs/machine_setup.h"
#include "tests/support/bar_clicks.h"
#include "tests/support/expected_output.h"
#include "tests/support/memory_chain.h"
#include "tests/support/picture_encoders.h"
#include "tests/support/process_run.h"
#include "tests/support/scripted_host.h"

namespace quiltest {
namespace {

// A photo-like picture of another size: it is fitted and reduced by SHOW.
common::fixtures::Bytes Photo() {
    // The picture is 480 by 360. Red rises from left to right and blue falls. Green is a vertical
    // ramp, except inside the disc of radius 100 around the centre (240,180), where it is 220.
    // JPEG encoding makes SHOW go through the importer and fit the picture to the screen.
    common::fixtures::ColourFixture photo;
    photo.width = 480;
    photo.height = 360;
    photo.rgb.resize(size_t(photo.width) * photo.height * 3);
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            uint8_t* rgb = &photo.rgb[(size_t(y) * photo.width + x) * 3];
            const int dx = x - 240, dy = y - 180;
            rgb[0] = uint8_t(x * 255 / photo.width);
            rgb[1] = uint8_t(dx * dx + dy * dy < 100 * 100 ? 220 : y * 200 / photo.height);
            rgb[2] = uint8_t(255 - x * 255 / photo.width);
        }
    }
    return common::fixtures::encodeJpeg(photo);
}

// These are the interrupt vectors the capture program may take: keyboard 09h, disk 13h, timer tick
// 1Ch, DOS idle 28h, and 60h, which serves as its request vector.
std::vector<pc::FarPtr> Vectors(pc::Machine& m) {
    std::vector<pc::FarPtr> vectors;
    for (int v : {0x09, 0x13, 0x1C, 0x28, 0x60}) vectors.push_back(m.vector(uint8_t(v)));
    return vectors;
}

TEST(CaptureRoad, ShowCaptureConvertAndRemove) {
    ScratchFolder folder("road");
    const common::fixtures::Bytes photo = Photo();
    WriteFile(folder / "PHOTO.JPG", std::string(photo.begin(), photo.end()));
    ScriptedHost host;
    pc::PersonalComputer machine({}, &host);
    pc::Dos& dos = pc::Dos::of(machine);
    dos.mapDrive('C', folder.path());
    programs::registerPrograms(machine);
    // These snapshots are taken before QUILCAP is installed and compared after QUILCAP QUIT.
    const auto chainBefore = MemoryChain(machine);
    const auto vectorsBefore = Vectors(machine);

    ASSERT_EQ(dos.runCommand("QUILCAP"), 0);
    // The keys are queued before SHOW runs and are taken while it waits for a key through DOS.
    // Ctrl-T is meant for the resident capture, and Esc is the key SHOW reads before returning to
    // text mode.
    host.key("ctrl+t").observe([](pc::Machine&) {}).key("esc");
    ASSERT_EQ(dos.runCommand("SHOW PHOTO.JPG"), 0);

    // The host-side import of the same JPEG gives the expected bytes, so the capture must equal
    // what SHOW put on the mode 13h screen.
    const common::Result<common::IndexedPicture> shown = common::importPicture(folder / "PHOTO.JPG");
    ASSERT_TRUE(shown) << shown.error().message;
    const common::ScreenImage screen = shown->screen();
    const std::string scr = ReadFile(folder / "QUILTON.SCR");
    const std::string pal = ReadFile(folder / "QUILTON.PAL");
    EXPECT_EQ(scr, std::string(screen.begin(), screen.end())) << "the screen SHOW showed";
    EXPECT_EQ(pal, std::string(shown->palette.begin(), shown->palette.end()));

    // The space key and the clicks on the bar's spots are queued for QUILTON, which takes them in
    // order as it runs on the captured QUILTON.SCR and QUILTON.PAL.
    host.key("space");
    for (Spot next : {kColorNext, kScaleNext, kFilterNext, kPaintNext, kScanShade})
        host.move(next.x, next.y).click(next.x, next.y);
    ASSERT_EQ(dos.runCommand("QUILTON"), 0);
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS"), ExpectedOutput(scr, pal, 1));

    // Removal must give back every memory block and every hooked vector exactly as they were
    // before installation.
    ASSERT_EQ(dos.runCommand("QUILCAP QUIT"), 0);
    EXPECT_EQ(MemoryChain(machine), chainBefore);
    EXPECT_EQ(Vectors(machine), vectorsBefore);
}

}  // namespace
}  // namespace quiltest
