// The script host inside a machine: one command (or one step of it) at an
// input poll, an idle poll after each input step, virtual time, and the screen files it writes.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "common/font_cp437.h"
#include "platform/host/script_host.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/bios/mouse.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"

namespace {

namespace fs = std::filesystem;

// A decoded image kept as packed RGB rows of three bytes a pixel. at() returns 0xRRGGBB; for
// example, (319, 199) in a 320-wide image reads bytes 191997..191999.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// Uses libpng's simplified reader and asks for RGB whatever the file holds. On failure, width and
// height stay 0, so the tests' size checks fail before at() is used.
Png readPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png result;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
        result.width = int(image.width);
        result.height = int(image.height);
    }
    return result;
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ScriptHostTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per process and test name, so separate runs and separate tests do not share
        // output files.
        folder_ = fs::temp_directory_path() / ("script_host_" + std::to_string(::getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);  // relative output names land here
    }
    void TearDown() override {
        // The old directory is restored first, because the folder being removed is the current
        // one.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    pc::Machine& start(const char* script) {
        // The script is parsed under the name S and dereferenced at once. The host supplies the
        // machine settings and is handed to the machine as its host.
        host_ = std::make_unique<host::ScriptHost>(*host::parseScript(script, "S"), console_);
        machine_ = std::make_unique<pc::PersonalComputer>(host_->settings(), host_.get());
        return *machine_;
    }
    // A mouse-kind input poll stands for the program checking for input.
    void poll() { machine_->inputPoll(pc::PollKind::Mouse); }

    host::ConsoleMirror console_{false};
    std::unique_ptr<host::ScriptHost> host_;
    // Declared after host_, so the machine is destroyed before the host it points to.
    std::unique_ptr<pc::Machine> machine_;
    fs::path folder_;
    fs::path previous_;
};

TEST_F(ScriptHostTest, ClickIsAPressThenAReleaseWithAPollBetween) {
    // The polls go: press, the press seen again, release, an idle poll, the move, and then the
    // used-up script halts the machine. Right is button value 2.
    pc::Machine& m = start("click 100 50 right\nmove 3 4\n");
    pc::VideoCard::of(m).setMode(0x13);
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).buttons(), 2);
    EXPECT_EQ(pc::MouseDriver::of(m).pixelX(), 100);
    EXPECT_EQ(pc::MouseDriver::of(m).pixelY(), 50);
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).buttons(), 2) << "the program sees the press once more before the release";
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).buttons(), 0);
    EXPECT_EQ(pc::MouseDriver::of(m).pixelX(), 100);
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).pixelX(), 100);
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).pixelX(), 3);
    EXPECT_EQ(pc::MouseDriver::of(m).driverX(), 6) << "two driver units a pixel in mode 13h";
    try {
        poll();
        FAIL() << "the used-up script did not halt the machine";
    } catch (const pc::MachineHalt& halt) {
        EXPECT_EQ(halt.status, 3);
        EXPECT_EQ(halt.reason, "script ended while waiting for input");
    }
}

TEST_F(ScriptHostTest, PressAndReleaseKeepOtherButtons) {
    // Buttons accumulate as a mask: left gives 1, right adds 2 to make 3, releasing left leaves 2,
    // and a release with no name clears them all. Each state holds for two polls.
    pc::Machine& m = start("press 1 1 left\npress 1 1 right\nrelease 1 1 left\nrelease 1 1\n");
    pc::VideoCard::of(m).setMode(0x13);
    for (int buttons : {1, 3, 2}) {
        poll();
        EXPECT_EQ(int(pc::MouseDriver::of(m).buttons()), buttons);
        poll();
        EXPECT_EQ(int(pc::MouseDriver::of(m).buttons()), buttons);
    }
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).buttons(), 0);
}

TEST_F(ScriptHostTest, TextModePositionsAreCells) {
    // No mode is set, so the screen is in text mode and positions count 1-based cells: 80 25
    // becomes driver units 79 × 8 = 632 and 24 × 8 = 192.
    pc::Machine& m = start("move 1 1\nmove 80 25\n");
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).driverX(), 0);
    EXPECT_EQ(pc::MouseDriver::of(m).driverY(), 0);
    poll();
    poll();
    EXPECT_EQ(pc::MouseDriver::of(m).driverX(), 79 * 8);
    EXPECT_EQ(pc::MouseDriver::of(m).driverY(), 24 * 8);
}

TEST_F(ScriptHostTest, KeysArriveEverySecondPoll) {
    pc::Machine& m = start("type aB\nkey enter\nkey ctrl+t\n");
    // Each value has the scan code high and the character low: 0x1E61 is scan 0x1E with 'a',
    // 0x3042 is 'B', 0x1C0D is Enter, and ctrl+t later gives 0x1414.
    for (int key : {0x1E61, 0x3042, 0x1C0D}) {
        poll();
        EXPECT_EQ(pc::Keyboard::of(m).takeKey(), uint16_t(key));
        poll();
        EXPECT_FALSE(pc::Keyboard::of(m).bufferHasKey()) << "the next key waits for the program to poll once more";
    }
    poll();
    EXPECT_EQ(pc::Keyboard::of(m).takeKey(), uint16_t(0x1414));
}

TEST_F(ScriptHostTest, OutputAndWaitDoNotHoldBackTheNextInput) {
    // Text and wait each use up the idle poll after the key before them, so a, b and c still
    // arrive on polls 1, 3 and 5.
    pc::Machine& m = start("key a\ntext shown.txt\nkey b\nwait 5\nkey c\n");
    poll();
    EXPECT_EQ(pc::Keyboard::of(m).takeKey(), uint16_t(0x1E61));
    poll();
    EXPECT_TRUE(fs::exists("shown.txt"));
    poll();
    EXPECT_EQ(pc::Keyboard::of(m).takeKey(), uint16_t(0x3062)) << "the poll that took the text was the program's look";
    poll();
    poll();
    EXPECT_EQ(pc::Keyboard::of(m).takeKey(), uint16_t(0x2E63));
}

TEST_F(ScriptHostTest, TimeIsVirtual) {
    pc::Machine& m = start("wait 500\nmove 0 0\n");
    const uint64_t t0 = m.nowMicros();
    poll();
    EXPECT_EQ(m.nowMicros() - t0, 501'000u) << "1 ms for the poll, then the wait";
    m.delay(40);
    // delay(40) adds 40 ms, so the total is 501000 + 40000.
    EXPECT_EQ(m.nowMicros() - t0, 541'000u);
    EXPECT_EQ(host_->commandsLeft(), 1u) << "a delay takes no command";
}

TEST_F(ScriptHostTest, OutputCommandsTakeAPollAndRunAtTheEndWhenLeft) {
    // The first poll runs only the text command, and key x waits for the second poll. finish then
    // runs dump END and text last.txt.
    pc::Machine& m = start("text first.txt\nkey x\ndump END\nkey y\ntext last.txt\n");
    poll();
    EXPECT_TRUE(fs::exists("first.txt"));
    EXPECT_FALSE(pc::Keyboard::of(m).bufferHasKey());
    poll();
    EXPECT_TRUE(pc::Keyboard::of(m).bufferHasKey());
    // Clearing here means any key found after finish could only have come from key y.
    pc::Keyboard::of(m).clearBuffer();
    host_->finish(m);
    EXPECT_TRUE(fs::exists("END.SCR"));
    EXPECT_TRUE(fs::exists("last.txt"));
    EXPECT_FALSE(pc::Keyboard::of(m).bufferHasKey()) << "input left at the end is ignored";
    EXPECT_EQ(host_->commandsLeft(), 0u);
}

TEST_F(ScriptHostTest, DumpWritesDisplayMemoryAndColourRegisters) {
    pc::Machine& m = start("dump PIC\n");
    pc::VideoCard::of(m).setMode(0x13);
    auto screen = m.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, pc::kGraphicsBytes);
    // A pattern of i × 7 wrapping at 256, so a misplaced byte shows.
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = uint8_t(i * 7);
    pc::VideoCard::of(m).setDac(255, 1, 2, 3);
    poll();
    const std::string scr = readFile("PIC.SCR");
    const std::string pal = readFile("PIC.PAL");
    // 64000 bytes are the 320 × 200 mode 13h screen. 768 bytes are 256 colour registers of three
    // bytes each, so register 255 starts at offset 765.
    ASSERT_EQ(scr.size(), 64000u);
    ASSERT_EQ(pal.size(), 768u);
    EXPECT_TRUE(std::equal(scr.begin(), scr.end(), screen.begin(), [](char a, uint8_t b) { return uint8_t(a) == b; }));
    EXPECT_EQ(pal.substr(765), std::string("\x01\x02\x03"));
}

TEST_F(ScriptHostTest, GraphicsSnapshotGoesThroughTheColourRegisters) {
    pc::Machine& m = start("snapshot g.png\n");
    pc::VideoCard::of(m).setMode(0x13);
    auto screen = m.memory().block(pc::FarPtr{pc::kGraphicsSegment, 0}, pc::kGraphicsBytes);
    screen[0] = 200;
    screen[319 + 199 * 320] = 201;
    pc::VideoCard::of(m).setDac(200, 63, 32, 1);
    pc::VideoCard::of(m).setDac(201, 0, 16, 62);
    poll();
    const Png png = readPng("g.png");
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    EXPECT_EQ(png.at(0, 0), 0xFF8204u) << "6-bit v becomes (v << 2) | (v >> 4)";
    // Register 201 holds 0, 16, 62: 16 gives 64 | 1 = 0x41, and 62 gives 248 | 3 = 0xFB.
    EXPECT_EQ(png.at(319, 199), 0x0041FBu);
}

TEST_F(ScriptHostTest, TextSnapshotDrawsTheFontInTextColours) {
    pc::Machine& m = start("snapshot t.png\n");
    auto text = m.memory().block(pc::FarPtr{pc::kTextSegment, 0}, pc::kTextBytes);
    // Two bytes a cell, character then attribute: (2 × 80 + 3) × 2 = 326.
    const std::size_t cell = (2 * 80 + 3) * 2;  // column 3, row 2
    text[cell] = 'A';
    text[cell + 1] = 0x1E;  // yellow on blue
    poll();
    const Png png = readPng("t.png");
    ASSERT_EQ(png.width, 640);
    // 80 columns of 8 pixels and 25 rows of 16 give 640 × 400.
    ASSERT_EQ(png.height, 400);
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of each font row is the leftmost pixel.
            const bool on = common::kFont8x16['A'][line] & (0x80 >> x);
            ASSERT_EQ(png.at(3 * 8 + x, 2 * 16 + line), on ? 0xFFFF55u : 0x0000AAu) << x << "," << line;
        }
    }
}

TEST_F(ScriptHostTest, TextDumpIsUtf8LinesOfTheScreen) {
    pc::Machine& m = start("text screen.txt\n");
    auto text = m.memory().block(pc::FarPtr{pc::kTextSegment, 0}, pc::kTextBytes);
    const uint8_t row0[] = {'C', ':', '\\', '>', 0xDB, 0x01};
    for (std::size_t i = 0; i < sizeof row0; ++i) text[i * 2] = row0[i];
    // The last cell of the 25 × 80 screen, at offset 3998.
    text[(24 * 80 + 79) * 2] = 0xB1;
    poll();
    std::istringstream lines(readFile("screen.txt"));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(all[0], "C:\\>█☺");
    // Row 1, all zero bytes, comes out empty, while row 24 keeps the 79 leading blanks before its
    // glyph.
    EXPECT_EQ(all[1], "");
    EXPECT_EQ(all[24], std::string(79, ' ') + "▒");
}

}  // namespace
