/*
 * Checks that the palette and screen helpers write and read raw bytes exactly. A 768-byte palette
 * and a 64000-byte screen survive a save and a load unchanged. Short files load with the rest
 * zero, long ones are cut to size, and missing files or unwritable paths give a false result. The
 * six-bit form drops the high bits of each component, and the shipped sample must be a full,
 * colourful picture. The fixture gives each test an empty folder under the system temp directory,
 * named after the test, and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/palette_file.h"
#include "common/screen_file.h"

namespace common {
namespace {

namespace fs = std::filesystem;

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("quil_common_") + info->name());
        // Removing first means files left by an interrupted run cannot change what this test
        // finds.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the bytes as given in binary mode, so tests can make files of sizes the save
    // functions never produce.
    void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path folder;
};

TEST_F(PictureFiles, PaletteAndScreenRoundTripByteForByte) {
    Palette palette{};
    // A repeating ramp 0..63 fills all 768 components, so any shifted or swapped byte changes the
    // comparison.
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i % 64);
    ScreenImage image{};
    // Each pixel's value depends on its offset (i % 256), so a row or byte out of place would not
    // compare equal.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i % 256);

    ASSERT_TRUE(savePaletteFile(folder / kPaletteFileName, palette));
    ASSERT_TRUE(saveScreenFile(folder / kScreenFileName, image));

    // The literal names pin kPaletteFileName and kScreenFileName to these exact file names.
    EXPECT_EQ(fs::file_size(folder / "QUILTON.PAL"), 768u);
    EXPECT_EQ(fs::file_size(folder / "QUILTON.SCR"), 64000u);
    EXPECT_EQ(loadPaletteFile(folder / kPaletteFileName), palette);
    const auto loaded = loadScreenFile(folder / kScreenFileName);
    ASSERT_TRUE(loaded);
    // Expects pixelOffset to be y * 320 + x: the bottom-right pixel is at 199 * 320 + 319 = 63999,
    // which holds 63999 % 256 = 255.
    EXPECT_EQ((*loaded)[pixelOffset(319, 199)], uint8_t((199 * 320 + 319) % 256));
    EXPECT_EQ(*loaded, image);
}

TEST_F(PictureFiles, ShortFilesLeaveTheRestZeroAndLongFilesAreCut) {
    // Only four of the 768 components come from the file; every later one must read as zero.
    writeBytes(folder / "short.pal", {10, 20, 30, 40});
    const auto palette = loadPaletteFile(folder / "short.pal");
    ASSERT_TRUE(palette);
    EXPECT_EQ((*palette)[0], 10);
    EXPECT_EQ((*palette)[3], 40);
    EXPECT_TRUE(std::all_of(palette->begin() + 4, palette->end(), [](uint8_t b) { return b == 0; }));

    // 1000 bytes of 7: index 999 is the last byte from the file and index 1000 the first one
    // filled with zero.
    writeBytes(folder / "short.scr", std::vector<uint8_t>(1000, 7));
    const auto image = loadScreenFile(folder / "short.scr");
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)[999], 7);
    EXPECT_EQ((*image)[1000], 0);

    // 800 bytes with index 767 set to 2: if exactly the first 768 bytes are kept, the last
    // component is 2 and none of the extra 1s remain.
    std::vector<uint8_t> longer(800, 1);
    longer[767] = 2;
    writeBytes(folder / "long.pal", longer);
    const auto cut = loadPaletteFile(folder / "long.pal");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->back(), 2);
}

TEST_F(PictureFiles, MissingOrUnwritableFilesAreReported) {
    EXPECT_FALSE(loadPaletteFile(folder / "absent.pal"));
    EXPECT_FALSE(loadScreenFile(folder / "absent.scr"));
    // The folders no/such are never created, so opening the file fails and each save must report
    // false.
    EXPECT_FALSE(savePaletteFile(folder / "no" / "such" / "dir.pal", Palette{}));
    EXPECT_FALSE(saveScreenFile(folder / "no" / "such" / "dir.scr", ScreenImage{}));
}

TEST(PaletteComponents, SixBitFormKeepsTheLowSixBits) {
    Palette palette{};
    palette[0] = 63;
    palette[1] = 64;
    palette[2] = 255;
    palette[767] = 0x85;
    // 64 becomes 0 and 255 becomes 63, so the high bits are dropped rather than scaled or clamped;
    // 0x85 keeps only 0x05.
    const Palette six = sixBitPalette(palette);
    EXPECT_EQ(six[0], 63);
    EXPECT_EQ(six[1], 0);
    EXPECT_EQ(six[2], 63);
    EXPECT_EQ(six[767], 0x05);
}

// The shipped sample is what the run command and the scenario tests show.
TEST(SamplePicture, IsAFullPictureWithARichSixBitPalette) {
    // QUIL_SOURCE_DIR wins when set; otherwise three parent_path steps climb from this file in
    // tests/common to the folder that holds tests and sample.
    const char* source = std::getenv("QUIL_SOURCE_DIR");
    const fs::path root =
        source != nullptr ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    const fs::path sample = root / "sample";
    ASSERT_EQ(fs::file_size(sample / kScreenFileName), kScreenBytes);
    ASSERT_EQ(fs::file_size(sample / kPaletteFileName), kPaletteBytes);
    const auto palette = loadPaletteFile(sample / kPaletteFileName);
    const auto image = loadScreenFile(sample / kScreenFileName);
    ASSERT_TRUE(palette && image);

    // A palette equal to its own six-bit form has no component above 63.
    EXPECT_EQ(sixBitPalette(*palette), *palette);
    const std::set<uint8_t> used(image->begin(), image->end());
    EXPECT_GT(used.size(), 160u);
    std::set<std::vector<uint8_t>> colours;
    // reg * 3u indexes the three components of each register in use; distinct triples are counted,
    // so registers sharing one colour count once.
    for (uint8_t reg : used) colours.insert({(*palette)[reg * 3u], (*palette)[reg * 3u + 1], (*palette)[reg * 3u + 2]});
    EXPECT_GT(colours.size(), 150u) << "registers in use show distinct colours";
}

}  // namespace
}  // namespace common
