// An 80-column text picture shows the same picture wherever it is shown: on
// the virtual PC's console (TYPE), in an art viewer (ansilove) and, in its
// UTF-8 form, in a terminal (libvterm): 25 rows, each cell's character and
// colours where the preview has them.
#include <vterm.h>

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437_utf8.h"
#include "tests/support/process_run.h"

namespace quiltest {
namespace {

// 80 by 25 cells of 8 by 16 pixels make the preview 640 by 400.
constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

using Rgb = std::array<uint8_t, 3>;

// The 16 text colours as the preview and the art viewer draw them.
Rgb TextColour(int n) {
    // Bit 3 picks bright levels 85 and 255 over 0 and 170; bits 2, 1 and 0 are red, green and
    // blue, so 12 gives {255, 85, 85}. Colour 6 alone breaks the rule, 170, 85, 0 in place of 170,
    // 170, 0.
    const uint8_t low = (n & 8) ? 85 : 0, high = (n & 8) ? 255 : 170;
    if (n == 6) return {170, 85, 0};  // brown
    return {(n & 4) ? high : low, (n & 2) ? high : low, (n & 1) ? high : low};
}

// A terminal's colour as a text colour number: its own numbers have red in
// bit 0 and blue in bit 2, the other way round.
int TerminalColour(const VTermColor& colour, int byDefault) {
    // A default colour is not indexed, so the caller's fallback stands in: 7 for a foreground, 0
    // for a background.
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return byDefault;
    const int n = colour.indexed.idx;
    // Bits 0 and 2 swap and bits 1 and 3 stay, so terminal 1 (red) becomes 4 and terminal 12
    // (bright blue) becomes 9.
    return (n & 8) | (n & 1) << 2 | (n & 2) | (n & 4) >> 2;
}

struct Picture {
    int width = 0, height = 0;
    // Rows follow each other, three bytes per pixel, with no padding between rows.
    std::vector<uint8_t> rgb;
    Rgb at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Only the set of colours in the 8 by 16 cell is compared, so two drawings with different
    // glyph shapes still match when they use the same colours.
    std::set<Rgb> cellColours(int column, int row) const {
        std::set<Rgb> colours;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) colours.insert(at(column * kCellWidth + x, row * kCellHeight + y));
        return colours;
    }
};

Picture ReadPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    // A failed read leaves width 0, which the size checks of the callers then reject.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    // The format is set after begin_read so that finish_read converts any PNG to 8-bit RGB;
    // PNG_IMAGE_SIZE then sizes the buffer for that format.
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 means rows are packed tight, as at() expects.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return Picture{};
    return picture;
}

// The UTF-8 text's rows as a screen shows their characters.
std::vector<std::u32string> RowsOf(const std::string& utf8) {
    // Colour escapes are stripped so only the characters remain to be counted as cells.
    const std::string plain = std::regex_replace(utf8, std::regex("\x1b\\[[0-9;]*m"), "");
    std::vector<std::u32string> rows;
    std::istringstream lines(plain);
    // Lines past the 25th are dropped.
    for (std::string line; std::getline(lines, line) && rows.size() < kRows;) {
        std::u32string row;
        for (std::size_t i = 0; i < line.size();) {
            const auto lead = uint8_t(line[i]);
            // The lead byte gives the length: for √, bytes E2 88 9A, E2 gives 3, masking with 0x0F
            // leaves 2, then (2 << 6) | 0x08 = 0x88, then (0x88 << 6) | 0x1A = 0x221A.
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k) c = c << 6 | (uint8_t(line[i + std::size_t(k)]) & 0x3F);
            row.push_back(c);
            i += std::size_t(length);
        }
        rows.push_back(row);
    }
    return rows;
}

// Dropping trailing spaces lets a console row that leaves cells blank equal a row padded with
// spaces.
std::u32string RightTrimmed(std::u32string row) {
    while (!row.empty() && row.back() == U' ') row.pop_back();
    return row;
}

class EightyColumns : public ::testing::Test {
protected:
    void SetUp() override {
        folder.AddSamplePicture();
        // Both conversions use the same options, so ART.ANS, its preview and the UTF-8 text
        // describe one picture; the second run only adds --utf8.
        const std::string options = "QUILTON.SCR --match best --ice --sauce title=Sample";
        ASSERT_EQ(RunProgram(folder.path(), "quilconv", options + " -o ART.ANS --preview art.png").status, 0);
        ASSERT_EQ(RunProgram(folder.path(), "quilconv", options + " --utf8 -o art.txt").status, 0);
        preview = ReadPng(folder / "art.png");
        ASSERT_EQ(preview.width, kColumns * kCellWidth);
        ASSERT_EQ(preview.height, kRows * kCellHeight);
        rows = RowsOf(ReadFile(folder / "art.txt"));
        ASSERT_EQ(rows.size(), std::size_t(kRows));
        // Each row must be exactly 80 characters after decoding, so every cell has one character.
        for (const std::u32string& row : rows) ASSERT_EQ(row.size(), std::size_t(kColumns));
    }

    ScratchFolder folder{"eighty_columns"};
    Picture preview;
    std::vector<std::u32string> rows;  // what each row shows, from the UTF-8 text
};

TEST_F(EightyColumns, TheVirtualPcsConsoleShowsEveryRowInItsPlace) {
    WriteFile(folder / "s.txt", "text screen.txt\n");
    ASSERT_EQ(RunQuilpc(folder.path(), "--headless --script s.txt TYPE ART.ANS").status, 0);
    const std::vector<std::u32string> shown = RowsOf(ReadFile(folder / "screen.txt"));
    ASSERT_EQ(shown.size(), std::size_t(kRows));
    // The rows from the UTF-8 text are compared with what TYPE left on the virtual console.
    for (int row = 0; row < kRows; ++row) EXPECT_TRUE(RightTrimmed(shown[row]) == RightTrimmed(rows[row])) << row;
}

TEST_F(EightyColumns, AnArtViewerDrawsEveryCellsColoursAsThePreview) {
    const int viewer = std::system(("ansilove -q -i -b 8 -o '" + (folder / "viewer.png").string() + "' '" +
                                    (folder / "ART.ANS").string() + "' >/dev/null 2>&1")
                                       .c_str());
    // A non-zero status, a missing program included, fails the test before any picture is read.
    ASSERT_EQ(viewer, 0) << "ansilove is not installed (scripts/setup.sh installs it)";
    const Picture drawn = ReadPng(folder / "viewer.png");
    ASSERT_EQ(drawn.width, preview.width);
    ASSERT_EQ(drawn.height, preview.height) << "25 rows, no row more";
    int differing = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            differing += drawn.cellColours(column, row) != preview.cellColours(column, row);
    EXPECT_EQ(differing, 0) << "cells whose colours differ from the preview's";
}

TEST_F(EightyColumns, ATerminalShowsTheUtf8TextsCharactersAndBrightBackgrounds) {
    VTerm* terminal = vterm_new(kRows, kColumns);
    // The terminal must decode UTF-8 for the characters to come out as in rows.
    vterm_set_utf8(terminal, 1);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
    std::string text = ReadFile(folder / "art.txt");
    // When there is no 0x1A, find gives npos and the whole text is kept.
    text = text.substr(0, text.find('\x1a'));  // the SAUCE record is for viewers
    std::string withReturns;                   // a terminal's line discipline turns LF into CR LF
    for (char c : text) withReturns += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Taking off two bytes drops exactly the CR LF made from the text's final newline.
    vterm_input_write(terminal, withReturns.data(), withReturns.size() - 2);  // the last line end would scroll
    int wrongCharacters = 0, wrongColours = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            // An untouched cell holds no character and reads as a space.
            const char32_t shown = cell.chars[0] == 0 ? U' ' : char32_t(cell.chars[0]);
            wrongCharacters += shown != rows[std::size_t(row)][std::size_t(column)];
            // Bold gives the bright foreground; 100..107 the bright backgrounds 8..15.
            const int foreground = TerminalColour(cell.fg, 7) + (cell.attrs.bold ? 8 : 0);
            const std::set<Rgb> drawn{TextColour(foreground), TextColour(TerminalColour(cell.bg, 0))};
            // Every colour the preview draws in the cell must be the terminal cell's foreground or
            // background; a cell of one colour passes when that colour is either.
            for (const Rgb& colour : preview.cellColours(column, row)) wrongColours += drawn.count(colour) == 0;
            EXPECT_FALSE(cell.attrs.blink) << "nothing blinks";
        }
    }
    // The terminal is freed before the checks, since only the two counts are needed after the
    // loop.
    vterm_free(terminal);
    EXPECT_EQ(wrongCharacters, 0);
    EXPECT_EQ(wrongColours, 0);
}

}  // namespace
}  // namespace quiltest
