/*
 * Tests importing pictures into an indexed picture with a six-bit palette, building the inputs
 * with the encoders from the test support code. Indexed 320 x 200 PNG, GIF, BMP and PCX keep their
 * indices; other sizes are fitted between black bars, or under KeepShape given as many rows as
 * their shape needs; true colour is reduced with averaging in linear light. Files are read by
 * content, and a raw .SCR needs its .PAL beside it. Failures give one line, checked word for word,
 * and pipes and FIFOs are read as streams with a size cap and a wait limit. colourAt, isBlack and
 * pictureArea find where the picture lies and what it shows.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/picture_import.h"
#include "common/picture_readers.h"
#include "common/stream_input.h"
#include "tests/support/failure_message.h"
#include "tests/support/picture_encoders.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Rows are width pixels long and each index selects three consecutive palette components; the
// values are on the imported picture's own scale.
std::array<int, 3> colourAt(const IndexedPicture& picture, int x, int y) {
    const std::size_t index = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
    return {picture.palette[index * 3], picture.palette[index * 3 + 1], picture.palette[index * 3 + 2]};
}

// Black bars count as black, and so would any black pixel inside the picture, so the fixtures use
// colours that are not black.
bool isBlack(const IndexedPicture& picture, int x, int y) {
    return colourAt(picture, x, y) == std::array<int, 3>{0, 0, 0};
}

// The bounding box of the pixels that are not black.
struct Box {
    // Starting far out (left and top huge, right and bottom -1) lets the first non-black pixel set
    // all four edges; an all-black picture leaves right below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box pictureArea(const IndexedPicture& picture) {
    Box box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!isBlack(picture, x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// A failure is recorded as a non-fatal expectation with its message and an empty picture is
// returned, so the test's own assertions then report the mismatch.
IndexedPicture imported(const Bytes& bytes, ImportHeight height = ImportHeight::Screen) {
    const Result<IndexedPicture> result = importPictureBytes(bytes, "PICTURE", height);
    EXPECT_EQ(quiltest::FailureMessage(result), "");
    return result ? *result : IndexedPicture{};
}

struct ScreenCase {
    const char* name;
    std::function<Bytes(const IndexedFixture&)> encode;
};

class IndexedScreenPicture : public ::testing::TestWithParam<ScreenCase> {};

// A 320 x 200 picture with a palette is shown as it is: same indices, and
// each 8-bit component on the 6-bit scale (v >> 2).
TEST_P(IndexedScreenPicture, KeepsItsIndicesAndPalette) {
    // The fixture palette is on the 8-bit scale; v >> 2 maps 255 to 63 and 128 to 32.
    const IndexedFixture source = screenPattern();
    const IndexedPicture picture = imported(GetParam().encode(source));
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    EXPECT_EQ(picture.pixels, source.indices);
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(picture.palette[i], source.palette[i] >> 2) << "component " << i;
    // For a 320 x 200 picture, screen() must give the pixels in the same order as pixels.
    const ScreenImage screen = picture.screen();
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), source.indices.begin()));
}

// The last argument names each instance after its case, so a failure reads as e.g. .../Gif.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IndexedScreenPicture,
    ::testing::Values(ScreenCase{"Png", [](const IndexedFixture& p) { return encodePng(p); }},
                      ScreenCase{"InterlacedPng", [](const IndexedFixture& p) { return encodePng(p, true); }},
                      ScreenCase{"Gif", [](const IndexedFixture& p) { return encodeGif(p); }},
                      ScreenCase{"InterlacedGif", [](const IndexedFixture& p) { return encodeGif(p, true); }},
                      ScreenCase{"Bmp8BottomUp", [](const IndexedFixture& p) { return encodeBmp(p); }},
                      ScreenCase{"BmpRle8", [](const IndexedFixture& p) { return encodeBmpRle8(p); }},
                      ScreenCase{"Pcx8", [](const IndexedFixture& p) { return encodePcx(p); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Literal stretches (padded to whole words), jumps and the early end of the
// picture, in both run-length kinds; pixels not written keep index 0.
TEST(RunLengthBmp, EscapesPlaceThePixels) {
    // clang-format off
    const Bytes rle8{0, 3, 5, 6, 7, 0,   // literal 5 6 7, padded
                     0, 0,               // end of the bottom line
                     0, 2, 10, 2,        // jump 10 right, 2 up
                     2, 9,               // 9 9
                     0, 1};              // end of the picture
    // Four-bit data packs two pixels per byte, high nibble first: 0x12, 0x30 gives indices 1, 2, 3
    // with the last nibble unused, and the run byte 0xAB alternates indices 10 and 11.
    const Bytes rle4{0, 3, 0x12, 0x30,   // literal 1 2 3
                     5, 0xAB,            // A B A B A
                     0, 2, 4, 1,         // jump 4 right, 1 up
                     2, 0xCC, 0, 1};
    // Rows are stored bottom-up, so drawing starts at y = 199. In the 8-bit data the end of line
    // moves to (0, 198), the jump of 10 right and 2 up lands at (10, 196), and the two 9s fill x =
    // 10 and 11. In the 4-bit data the run of five fills x = 3..7, and the jump from x = 8 lands
    // at (12, 198).
    for (const auto& [bits, data, expected] :
         {std::tuple{8, rle8, std::vector<std::tuple<int, int, int>>{{0, 199, 5}, {1, 199, 6}, {2, 199, 7}, {10, 196, 9},
                                                                      {11, 196, 9}}},
          std::tuple{4, rle4, std::vector<std::tuple<int, int, int>>{{0, 199, 1}, {1, 199, 2}, {2, 199, 3}, {3, 199, 10},
                                                                      {4, 199, 11}, {5, 199, 10}, {6, 199, 11}, {7, 199, 10},
                                                                      {12, 198, 12},
                                                               // clang-format on
                                                               {13, 198, 12}}}}) {
        const IndexedPicture picture = imported(bmpWithRunLengthData(320, 200, bits, data));
        ASSERT_EQ(picture.pixels.size(), 64000u);
        // Every pixel not listed stays at index 0, so a wrongly placed escape shows up as a
        // difference anywhere in the 64000.
        std::vector<uint8_t> want(64000, 0);
        for (const auto& [x, y, index] : expected) want[std::size_t(y * 320 + x)] = uint8_t(index);
        EXPECT_EQ(picture.pixels, want) << bits << " bits";
    }
}

// Sixteen colours with the palette in the header, in planes or packed.
TEST(SixteenColourPcx, KeepsItsIndicesAndHeaderPalette) {
    IndexedFixture source = screenPattern();
    // Masking to 15 keeps every index below 16 so a sixteen-colour PCX can hold it; only the first
    // 48 components (16 x 3) are compared.
    for (uint8_t& index : source.indices) index &= 15;
    for (bool planar : {true, false}) {
        const IndexedPicture picture = imported(encodePcx16(source, planar));
        EXPECT_EQ(picture.pixels, source.indices) << (planar ? "planar" : "packed");
        for (std::size_t i = 0; i < 48; ++i) ASSERT_EQ(picture.palette[i], source.palette[i] >> 2) << i;
    }
}

struct FitCase {
    const char* name;
    int width, height;
    std::function<Bytes(const ColourFixture&)> encode;
    // The box is inclusive on both sides, as pictureArea reports it.
    Box expected;  // where the fitted picture lies; black around it
};

class FittedPicture : public ::testing::TestWithParam<FitCase> {};

// Another size is fitted keeping its shape as the 4:3 screen shows it, black
// around, top at the top, and reduced: red stays red and blue stays blue.
TEST_P(FittedPicture, KeepsItsShapeBetweenBlackBars) {
    const FitCase& c = GetParam();
    const IndexedPicture picture = imported(c.encode(twoBands(c.width, c.height, {255, 0, 0}, {0, 0, 255})));
    ASSERT_EQ(picture.height, 200);
    const Box box = pictureArea(picture);
    // The expected boxes centre the fitted area: (200 - 100) / 2 = 50 gives rows 50..149; (320 -
    // 160) / 2 = 80 gives columns 80..239; the 67 rows of a 400 x 100 picture start at (200 - 67)
    // / 2 = 66 and end at 132.
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.bottom, c.expected.bottom);
    // Sampling two rows inside each edge keeps off the rows where red and blue may blend; on the
    // 6-bit scale red must reach 60 with green and blue at most 3.
    const int middleX = (box.left + box.right) / 2;
    const auto top = colourAt(picture, middleX, box.top + 2), bottom = colourAt(picture, middleX, box.bottom - 2);
    EXPECT_GE(top[0], 60);
    EXPECT_LE(std::max(top[1], top[2]), 3);
    EXPECT_GE(bottom[2], 60);
    EXPECT_LE(std::max(bottom[0], bottom[1]), 3);
}

// 640 x 240 shows 320 x 100 screen pixels; 200 x 300 shows 160 x 200; 400 x
// 100 shows 320 x 67; 256 x 192 (4:3) fills the screen.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, FittedPicture,
    ::testing::Values(FitCase{"WideJpeg", 640, 240, [](const ColourFixture& p) { return encodeJpeg(p); }, {0, 50, 319, 149}},
                      FitCase{"TallPng", 200, 300, [](const ColourFixture& p) { return encodePng(p); }, {80, 0, 239, 199}},
                      FitCase{"InterlacedPng", 200, 300, [](const ColourFixture& p) { return encodePng(p, true); },
                              {80, 0, 239, 199}},
                      FitCase{"Bmp24BottomUp", 400, 100, [](const ColourFixture& p) { return encodeBmp(p); }, {0, 66, 319, 132}},
                      FitCase{"Pcx24", 256, 192, [](const ColourFixture& p) { return encodePcx(p); }, {0, 0, 319, 199}}),
    // clang-format on
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A true-colour 320 x 200 picture is a screen picture: one source pixel to one
// screen pixel, only the colours reduced.
TEST(TrueColourScreenPicture, KeepsItsPixelGrid) {
    // Red ramps across x, blue follows y, and green alternates pixel by pixel like a checkerboard,
    // which any blurring between neighbours would smear.
    ColourFixture source{320, 200, std::vector<uint8_t>(320 * 200 * 3)};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* p = &source.rgb[std::size_t(y * 320 + x) * 3];
            p[0] = uint8_t(x * 255 / 319);
            p[1] = (x + y) % 2 == 0 ? 255 : 0;
            p[2] = uint8_t(y);
        }
    const IndexedPicture picture = imported(encodePng(source));
    ASSERT_EQ(picture.height, 200);
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 3) {
            const auto c = colourAt(picture, x, y);
            // Green above 31, half of 63, must follow the checkerboard exactly; red must lie
            // within 8 of x * 63 / 319, e.g. 31 at x = 160.
            ASSERT_EQ(c[1] > 31, (x + y) % 2 == 0) << x << "," << y;
            ASSERT_NEAR(c[0], x * 63 / 319, 8) << x << "," << y;
        }
    // More than 100 distinct indices show that the palette follows the picture's many colours.
    EXPECT_GT(std::set<uint8_t>(picture.pixels.begin(), picture.pixels.end()).size(), 100u);
}

// Fine black and white detail averages in linear light to the grey the eye
// sees (sRGB 188, 47 on the 6-bit scale), not to the darker sRGB mean (32).
TEST(AreaAveraging, FineDetailKeepsItsBrightness) {
    // A one-pixel black and white checkerboard at 640 x 480 (4:3) fills the screen, so each screen
    // pixel averages several source pixels.
    ColourFixture source{640, 480, std::vector<uint8_t>(640 * 480 * 3)};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            std::fill_n(&source.rgb[std::size_t(y * 640 + x) * 3], 3, uint8_t((x + y) % 2 == 0 ? 255 : 0));
    const IndexedPicture picture = imported(encodePng(source));
    // Samples are taken every 40 rows and 60 columns; equal red and blue shows that the grey stays
    // neutral.
    for (int y = 20; y < 200; y += 40)
        for (int x = 20; x < 320; x += 60) {
            const auto c = colourAt(picture, x, y);
            EXPECT_NEAR(c[0], 47, 2) << x << "," << y;
            EXPECT_EQ(c[0], c[2]);
        }
}

struct KeepShapeCase {
    int width, height;
    int expectedHeight;
    Box expected;
};

class KeepShapeHeight : public ::testing::TestWithParam<KeepShapeCase> {};

// 320 wide, as many rows as the shape needs rounded up to a multiple of 8 (at
// least 200, at most 8000), the picture centred.
TEST_P(KeepShapeHeight, FollowsTheShape) {
    const KeepShapeCase& c = GetParam();
    const IndexedPicture picture =
        imported(encodePng(twoBands(c.width, c.height, {255, 255, 255}, {0, 255, 0})), ImportHeight::KeepShape);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, c.expectedHeight);
    ASSERT_EQ(picture.pixels.size(), std::size_t(320 * c.expectedHeight));
    // The picture is centred in the rounded height: 2672 - 2667 = 5 spare rows give top 2 and
    // bottom 2 + 2667 - 1 = 2668, and the 6-pixel column of the tallest case starts at (320 - 6) /
    // 2 = 157.
    const Box box = pictureArea(picture);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
    // For a taller picture, screen() must match the first 64000 pixels, that is its top 200 rows.
    const ScreenImage screen = picture.screen();
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), picture.pixels.begin()));
}

// 100 x 1000 needs 2667 rows (2672 with the rounding); 640 x 240 only 100;
// 10 x 16000 would need 426667 and is fitted into 8000 rows, 6 pixels wide.
INSTANTIATE_TEST_SUITE_P(Shapes, KeepShapeHeight,
                         ::testing::Values(KeepShapeCase{100, 1000, 2672, {0, 2, 319, 2668}},
                                           KeepShapeCase{640, 240, 200, {0, 50, 319, 149}},
                                           KeepShapeCase{10, 16000, 8000, {157, 0, 162, 7999}}));

class ImportFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("quil_import_") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The unnamed ofstream is closed at the end of the statement, so the bytes are on disk before
    // the returned path is imported.
    fs::path write(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    }
    fs::path folder;
};

// A raw .SCR loads as it is, with the .PAL found in the picture's letter
// case first, then in capitals or small letters; components keep 6 bits.
TEST_F(ImportFiles, RawScreenPictureWithItsPalette) {
    Bytes pixels(64000), palette(768);
    // Multiplying by 31 modulo 251 varies the indices from pixel to pixel, so a shifted or
    // reordered copy would differ.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31 % 251);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 5 % 256);
    for (const auto& [scr, pal] : {std::pair{"ONE.SCR", "ONE.PAL"},
                                   {"two.scr", "two.pal"},
                                   {"Three.Scr", "Three.Pal"},
                                   {"four.Scr", "four.PAL"}}) {
        // Imported before its palette exists, the picture must fail with a message about its
        // palette; the second import of the same file then succeeds.
        const Result<IndexedPicture> result = importPicture(write(scr, pixels), ImportHeight::KeepShape);
        EXPECT_NE(quiltest::FailureMessage(result).find("its palette"), std::string::npos) << scr;
        write(pal, palette);
        const Result<IndexedPicture> loaded = importPicture(folder / scr, ImportHeight::KeepShape);
        ASSERT_TRUE(loaded) << loaded.error().message;
        EXPECT_EQ(loaded->height, 200);
        EXPECT_EQ(loaded->pixels, pixels);
        // i * 5 % 256 gives components above 63, so the expected & 63 shows that raw palette bytes
        // are masked, not scaled.
        for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(loaded->palette[i], palette[i] & 63) << scr;
    }
    // With no name given, the message carries the full path, and it states both the required size
    // and the actual one.
    const Result<IndexedPicture> wrongSize = importPicture(write("SHORT.SCR", Bytes(1000, 1)));
    EXPECT_EQ(quiltest::FailureMessage(wrongSize),
              (folder / "SHORT.SCR").string() + ": a raw .SCR picture is 64000 bytes; this file has 1000");
}

// A capture's first bytes may look like another format's signature; with its
// palette beside it, it is a raw screen all the same.
TEST_F(ImportFiles, ARawScreenWithItsPaletteIsRawWhateverItsFirstBytes) {
    const Bytes palette(768, 7);
    // Each start is copied over the first pixels, yet with CAP.PAL beside it the file must load as
    // the same 64000 indices.
    for (const Bytes& start :
         {Bytes{'B', 'M'}, Bytes{0x0A, 5, 1, 8}, Bytes{0xFF, 0xD8, 0xFF}, Bytes{'G', 'I', 'F', '8', '9', 'a'}}) {
        Bytes pixels(64000, 3);
        std::copy(start.begin(), start.end(), pixels.begin());
        write("CAP.PAL", palette);
        const Result<IndexedPicture> result = importPicture(write("CAP.SCR", pixels), ImportHeight::Screen);
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(result->pixels, pixels);
    }
}

TEST_F(ImportFiles, ReadsByContentWhateverTheName) {
    // A GIF saved under a .SCR name must come back as the GIF's indices, so the content decides
    // the format, not the extension.
    const Result<IndexedPicture> result =
        importPicture(write("PHOTO.SCR", encodeGif(screenPattern())), "PHOTO.SCR", ImportHeight::Screen);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->pixels, screenPattern().indices);
}

TEST_F(ImportFiles, MissingFilesAndFoldersAreNamed) {
    // The name passed as the second argument, not the path, heads each message; a missing file
    // adds the system's error text.
    EXPECT_EQ(quiltest::FailureMessage(importPicture(folder / "NONE.PNG", "NONE.PNG", ImportHeight::Screen)),
              "NONE.PNG: cannot open the file (No such file or directory)");
    EXPECT_EQ(quiltest::FailureMessage(importPicture(folder, "PICS", ImportHeight::Screen)),
              "PICS: this is a folder, not a picture");
    EXPECT_EQ(quiltest::FailureMessage(importPicture(write("EMPTY.BMP", {}), "EMPTY.BMP", ImportHeight::Screen)),
              "EMPTY.BMP: the file is empty");
}

Bytes truncated(Bytes bytes) {
    // Keeps the first half, rounded down, so every encoding loses its end.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes damaged(Bytes bytes, std::size_t at, uint8_t value) {
    // at() throws on an offset past the end instead of writing out of bounds, which fails the case
    // rather than corrupting memory.
    bytes.at(at) = value;
    return bytes;
}

struct BadCase {
    const char* name;
    std::function<Bytes()> bytes;
    const char* message;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, GivesOneLineAndNoPicture) {
    // Every case uses the name PHOTO.JPG whatever its real format, so the messages show that
    // reading goes by content.
    const Result<IndexedPicture> result = importPictureBytes(GetParam().bytes(), "PHOTO.JPG");
    EXPECT_FALSE(result);
    EXPECT_EQ(quiltest::FailureMessage(result), GetParam().message);
}

const char* const kCorrupt = "PHOTO.JPG: the file is truncated or corrupt";
const char* const kTooLarge = "PHOTO.JPG: the picture is too large (40000 x 30000; at most 16384 x 16384)";

ColourFixture smallPhoto() { return twoBands(64, 48, {200, 30, 30}, {20, 40, 220}); }

// A Huffman table whose code counts add up to far more codes than there are.
Bytes withBogusHuffmanTable(Bytes jpeg) {
    // The search starts past the first two bytes and stops 21 short of the end; i + 5 skips the
    // marker, the two length bytes and the class byte, and all 16 code counts become 0xFF.
    for (std::size_t i = 2; i + 21 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            std::fill_n(&jpeg[i + 5], 16, uint8_t(0xFF));
            break;
        }
    return jpeg;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadCase{"TruncatedPng", [] { return truncated(encodePng(smallPhoto())); }, kCorrupt},
        BadCase{"PngWithBadChecksum", [] { return damaged(encodePng(smallPhoto()), 60, 0x55); }, kCorrupt},
        BadCase{"TruncatedGif", [] { return truncated(encodeGif(screenPattern())); }, kCorrupt},
        BadCase{"TruncatedJpeg", [] { return truncated(encodeJpeg(smallPhoto())); }, kCorrupt},
        BadCase{"JpegWithBogusHuffmanTable", [] { return withBogusHuffmanTable(encodeJpeg(smallPhoto())); }, kCorrupt},
        BadCase{"TruncatedBmp", [] { return truncated(encodeBmp(smallPhoto())); }, kCorrupt},
        BadCase{"TruncatedRleBmp", [] { return truncated(encodeBmpRle8(screenPattern())); }, kCorrupt},
        BadCase{"BmpWithBadHeaderSize", [] { return damaged(encodeBmp(smallPhoto()), 14, 99); }, kCorrupt},
        BadCase{"TruncatedPcx8", [] { return truncated(encodePcx(screenPattern())); }, kCorrupt},
        BadCase{"TruncatedPcx24", [] { return truncated(encodePcx(smallPhoto())); }, kCorrupt},
        BadCase{"HugePng", [] { return withPngSize(encodePng(smallPhoto()), 40000, 30000); }, kTooLarge},
        BadCase{"HugeJpeg", [] { return withJpegSize(encodeJpeg(smallPhoto()), 40000, 30000); }, kTooLarge},
        BadCase{"HugeBmp",
                [] {
                    Bytes bmp = encodeBmp(smallPhoto());
                    // Only the low two bytes of each little-endian field change; the upper bytes
                    // stay zero for a 64 x 48 picture.
                    bmp[18] = 0x40, bmp[19] = 0x9C, bmp[22] = 0x30, bmp[23] = 0x75;  // 40000 x 30000
                    return bmp;
                },
                kTooLarge},
        BadCase{
            "Text",
            [] {
                return Bytes{'h', 'e', 'l', 'l', 'o'};
            },
            "PHOTO.JPG: not a picture this program can read (PNG, GIF, BMP, PCX, JPEG or a raw .SCR with its .PAL)"},
        BadCase{"Bmp16Rle", [] { return damaged(damaged(encodeBmp(smallPhoto()), 28, 16), 30, 1); },
                "PHOTO.JPG: this kind of BMP is not supported (compression 1 with 16 bits)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A camera's EXIF orientation turns the picture upright: stored red on the
// left and blue on the right, 64 x 32, shows as the orientation says.
struct OrientationCase {
    int orientation;
    // Orientations 0, 1 and 4 keep red on the left, 2 and 3 move it right, and 5 to 8 turn the
    // picture so red shows on top or bottom.
    const char* red;  // where the red half shows: left, right, top or bottom
};

TEST(ExifOrientation, TurnsThePictureUpright) {
    ColourFixture stored{64, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool red = x < 32;
            stored.rgb.insert(stored.rgb.end(), {uint8_t(red ? 220 : 0), 0, uint8_t(red ? 0 : 220)});
        }
    const OrientationCase cases[] = {{0, "left"}, {1, "left"}, {2, "right"},  {3, "right"}, {4, "left"},
                                     {5, "top"},  {6, "top"},  {7, "bottom"}, {8, "bottom"}};
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.orientation);
        const IndexedPicture picture = imported(encodeJpeg(stored, {95, false, c.orientation}));
        const Box box = pictureArea(picture);
        const bool upright = std::string(c.red) == "top" || std::string(c.red) == "bottom";
        // A picture turned by a quarter is taller than wide on the screen; unturned, the 64 x 32
        // picture stays wider than tall.
        EXPECT_EQ(upright, box.bottom - box.top > box.right - box.left) << "the sides follow the turn";
        const int middleX = (box.left + box.right) / 2, middleY = (box.top + box.bottom) / 2;
        // Samples three pixels in from the left or top edge, halfway along the other side, where
        // only one half's colour can show.
        const auto first = upright ? colourAt(picture, middleX, box.top + 3) : colourAt(picture, box.left + 3, middleY);
        const bool redFirst = first[0] > first[2];
        EXPECT_EQ(redFirst, std::string(c.red) == "left" || std::string(c.red) == "top");
    }
}

// Pipes, FIFOs and process substitution are read as streams: no "Illegal
// seek", and a FIFO nobody writes to is given up on.
TEST_F(ImportFiles, StreamsAreReadAsTheyCome) {
    const Bytes gif = encodeGif(screenPattern());
    const fs::path fifo = folder / "PICTURE.FIFO";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
    // thread and is joined only after the import returns.
    std::thread writer([&] {
        std::ofstream(fifo, std::ios::binary)
            .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
    });
    const Result<IndexedPicture> result = importPicture(fifo, "PICTURE.FIFO", ImportHeight::Screen);
    writer.join();
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result->pixels, screenPattern().indices);
}

TEST(StreamInput, LooksAtTheFirstBytesCapsWhatItReadsAndGivesUpOnSilence) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const Bytes zeros(4096, 0);
    // The 4096 zeros go in with the write end left open, so the refusal must come from the first
    // bytes: reading on to the end of the stream would never finish.
    ASSERT_EQ(write(channel[1], zeros.data(), zeros.size()), ssize_t(zeros.size()));
    EXPECT_EQ(quiltest::FailureMessage(readPictureStream(channel[0], "standard input")),
              "standard input: " + std::string(kNotAPicture))
        << "refused at the first bytes, with the pipe still open";
    close(channel[0]);
    close(channel[1]);

    ASSERT_EQ(pipe(channel), 0);
    const Bytes gif = encodeGif(screenPattern());
    ASSERT_EQ(write(channel[1], gif.data(), gif.size()), ssize_t(gif.size()));
    // A cap of 1000 bytes is passed, and the GIF is larger than that, so the read stops with the
    // cap in its message.
    EXPECT_EQ(quiltest::FailureMessage(readPictureStream(channel[0], "PIPE", {1000, 50})),
              "PIPE: more than 1000 bytes came; a picture this large is read from a file");
    // The write end is still open and nothing more arrives, so the read gives up when its wait
    // ends; a second value of 50 shows as 0 s in the message.
    EXPECT_EQ(quiltest::FailureMessage(readPictureStream(channel[0], "PIPE", {1 << 20, 50})),
              "PIPE: nothing came for 0 s (is anything writing to it?)")
        << "a writer that stays silent";
    // With the write end closed, the next read reaches end of stream having read nothing and
    // reports the file as empty.
    close(channel[1]);
    const Result<std::vector<uint8_t>> rest = readPictureStream(channel[0], "PIPE", {1 << 20, 50});
    close(channel[0]);
    EXPECT_EQ(quiltest::FailureMessage(rest), "PIPE: the file is empty") << "the writer gone, nothing left";
}

}  // namespace
}  // namespace common
