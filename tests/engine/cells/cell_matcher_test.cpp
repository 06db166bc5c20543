// Matching picture cells against the templates: scores, dominant colours,
// tie rules, and values the histograms cannot hold.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "converter/engine/cells/cell_matcher.h"

namespace quilton::engine {
namespace {

// A cell drawn as 8 rows of 4 hexadecimal colour digits.
CellBuffer Cell(const std::array<std::string_view, 8>& rows) {
    // The buffer starts zeroed, but every one of its 32 entries is overwritten below, so a row
    // string must hold at least four digits.
    CellBuffer cell{};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 4; ++c) {
            const char digit = rows[r][c];
            // Digits '0' to '9' give 0 to 9, and lowercase 'a' to 'f' give 10 to 15, so "cc99"
            // becomes 12, 12, 9, 9.
            cell[r][c] = int16_t(digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
    }
    return cell;
}

// One cell, the template index MatchCell must return for it, and the values MatchCell leaves in
// the chosen template's record.
struct MatchCase {
    const char* name;
    CellBuffer cell;
    int16_t chosen;
    int16_t firstColour;
    int16_t secondColour;
    // Only the listed templates are checked. Ties among them show the rule for the choice: for
    // example, templates 0 and 10 both score 32 on a single colour, and 0 is chosen.
    std::vector<std::pair<int, int16_t>> scores;  // (template, score) worth checking
};

// Template 7 wins the checkerboard at 17, ahead of 10's equal 17, so the lowest index wins a tie.
// In "equal counts", the upper region holds eight 1s and eight 3s; colour 1 is taken, and the
// score is 8 + 16 = 24.
TEST(MatchCell, ChoosesTheLowestTemplateWithTheHighestScore) {
    // clang-format off
    const MatchCase cases[] = {
        {"one colour", Cell({"4444", "4444", "4444", "4444", "4444", "4444", "4444", "4444"}), 0, 4, 4,
         {{0, 32}, {10, 32}}},
        {"upper and lower halves", Cell({"1111", "1111", "1111", "1111", "eeee", "eeee", "eeee", "eeee"}), 0, 1,
         14, {{0, 32}}},
        {"bottom three rows", Cell({"0000", "0000", "0000", "0000", "0000", "ffff", "ffff", "ffff"}), 9, 15, 0,
         {{0, 28}, {1, 28}, {8, 24}, {9, 32}}},
        {"left and right halves", Cell({"cc99", "cc99", "cc99", "cc99", "cc99", "cc99", "cc99", "cc99"}), 2, 9,
         12, {{2, 32}, {3, 32}}},
        {"short bar", Cell({"8888", "8888", "8888", "8888", "3338", "3338", "8888", "8888"}), 6, 3, 8,
         {{6, 32}, {7, 31}}},
        {"equal counts go to the lower colour",
         Cell({"3131", "3131", "3131", "3131", "2222", "2222", "2222", "2222"}), 0, 1, 2, {{0, 24}}},
        {"checkerboard", Cell({"7070", "0707", "7070", "0707", "7070", "0707", "7070", "0707"}), 7, 0, 7,
         {{0, 16}, {6, 16}, {7, 17}, {10, 17}}},
    };
    // clang-format on
    CellTemplates templates{};
    // A single table serves every case in turn, because each case reads only what its own
    // MatchCell call has just written into the records.
    InitCellTemplates(templates);
    for (const MatchCase& c : cases) {
        // Failures inside the loop are labelled with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchCell(c.cell, templates), c.chosen);
        EXPECT_EQ(templates[c.chosen].firstColour, c.firstColour);
        EXPECT_EQ(templates[c.chosen].secondColour, c.secondColour);
        // Scores are read back from the template records, so MatchCell writes a score into each
        // template it evaluates, not only into the chosen one.
        for (const auto& [k, score] : c.scores) {
            EXPECT_EQ(templates[k].score, score) << "template " << k;
        }
    }
}

// The top half holds only out-of-range values, so template 0's upper region counts nothing. Its
// colour stays 0, and its score is 0 + 16 from the sixteen 5s.
TEST(MatchCell, ValuesOutsideTheColoursAreCountedInNeitherRegion) {
    CellBuffer cell = Cell({"0000", "0000", "0000", "0000", "5555", "5555", "5555", "5555"});
    for (int r = 0; r < 4; ++r) {
        // Every value in the row lies outside 0 to 15: below zero, above 15, and the int16
        // extremes of an 8-bit byte.
        cell[r] = {-1, 16, 200, -128};
    }
    CellTemplates templates{};
    InitCellTemplates(templates);
    // Templates 0 and 1 both score 16, and the lower index is chosen.
    EXPECT_EQ(MatchCell(cell, templates), 0);
    EXPECT_EQ(templates[0].firstColour, 0);  // an empty region
    EXPECT_EQ(templates[0].secondColour, 5);
    EXPECT_EQ(templates[0].score, 16);
    EXPECT_EQ(templates[1].score, 16);
}

// A mask byte of 255 marks the first region and 0 the second; any other value counts toward
// neither.
TEST(MatchCell, AMaskByteOtherThanTheTwoRegionsCountsInNeither) {
    CellTemplates templates{};
    InitCellTemplates(templates);
    // Mask indexes run row by row, as r * 4 + c, so 0 and 31 are the top-left and bottom-right
    // pixels.
    templates[0].mask[0] = 7;
    templates[0].mask[31] = 7;
    const CellBuffer cell = Cell({"2222", "2222", "2222", "2222", "2222", "2222", "2222", "2222"});
    // Template 0 loses two of its 32 pixels and scores 30, so template 1 with its full 32 wins.
    EXPECT_EQ(MatchCell(cell, templates), 1);
    EXPECT_EQ(templates[0].score, 30);
}

// The matcher as plainly defined: two 16-counter histograms per template.
struct PlainResult {
    // Most frequent colour in each region, and the sum of their counts.
    int16_t first, second, score;
};

// Each in-range pixel is counted in h1 or h2 according to its mask byte. The colour with the
// highest count in each region is taken, and the score is the sum of the two counts. An empty
// region gives colour 0 and count 0.
PlainResult PlainMatch(const CellBuffer& cell, const CellTemplate& record) {
    std::array<int, 16> h1{};
    std::array<int, 16> h2{};
    for (int i = 0; i < 32; ++i) {
        // The pixel index i maps to row i / 4 and column i % 4, the same order as the mask.
        const int16_t v = cell[i / 4][i % 4];
        if (v < 0 || v > 15) continue;
        if (record.mask[i] == 255) ++h1[v];
        if (record.mask[i] == 0) ++h2[v];
    }
    PlainResult result{0, 0, 0};
    int best1 = 0;
    int best2 = 0;
    // The strict comparison keeps the lowest colour on a tie, so eight 1s and eight 3s give 1.
    for (int16_t j = 0; j < 16; ++j) {
        if (h1[j] > best1) {
            best1 = h1[j];
            result.first = j;
        }
        if (h2[j] > best2) {
            best2 = h2[j];
            result.second = j;
        }
    }
    // At most 32 pixels are counted, so the sum fits in int16_t.
    result.score = int16_t(best1 + best2);
    return result;
}

// 3000 pseudo-random cells, each drawn from three colours. The real matcher must agree with
// PlainMatch on every template's colours and score, and on the choice.
TEST(MatchCell, AgreesWithThePlainHistogramsOnManyCells) {
    CellTemplates templates{};
    InitCellTemplates(templates);
    uint32_t seed = 2024;
    // The generator is a 32-bit linear congruential step, so uint32_t wrap-around is part of it
    // and the sequence is the same on every run.
    for (int n = 0; n < 3000; ++n) {
        // Few colours per cell, so that ties and near-ties are common.
        seed = seed * 1664525u + 1013904223u;
        // Three 4-bit fields of the seed give colours 0 to 15. They may repeat, which makes ties
        // even more frequent.
        const int palette[3] = {int(seed >> 28), int((seed >> 24) & 15), int((seed >> 20) & 15)};
        CellBuffer cell{};
        for (auto& row : cell) {
            for (int16_t& v : row) {
                seed = seed * 1664525u + 1013904223u;
                v = int16_t(palette[(seed >> 16) % 3]);
            }
        }
        const int16_t chosen = MatchCell(cell, templates);
        int16_t expectedChoice = 0;
        int16_t bestScore = 0;
        // The strict comparison picks the lowest template among equal best scores, the same rule
        // the matcher must follow.
        for (int k = 0; k < TemplateCount; ++k) {
            const PlainResult plain = PlainMatch(cell, templates[k]);
            // ASSERT ends the test at the first disagreement, rather than reporting one failure
            // per cell.
            ASSERT_EQ(templates[k].firstColour, plain.first) << "cell " << n << " template " << k;
            ASSERT_EQ(templates[k].secondColour, plain.second) << "cell " << n << " template " << k;
            ASSERT_EQ(templates[k].score, plain.score) << "cell " << n << " template " << k;
            if (plain.score > bestScore) {
                bestScore = plain.score;
                expectedChoice = int16_t(k);
            }
        }
        ASSERT_EQ(chosen, expectedChoice) << "cell " << n;
    }
}

// On a 320 by 200 byte screen (64000 bytes), the cell at (316, 192) is the bottom-right one, so
// the copy reaches the very last byte.
TEST(FillCellBuffer, CopiesTheCellAndSignExtendsEachByte) {
    std::vector<uint8_t> screen(64000, 0);
    const int x0 = 316;
    const int y0 = 192;
    for (int r = 0; r < 8; ++r) {
        // Each byte holds r * 4 + c, so cell[5][1] should read 21 and cell[7][3] should read 31.
        for (int c = 0; c < 4; ++c) screen[std::size_t((y0 + r) * 320 + x0 + c)] = uint8_t(r * 4 + c);
    }
    // The bytes 0xFF and 0x80 read back as -1 and -128, so each byte is taken as signed rather
    // than as 255 and 128.
    screen[std::size_t(y0 * 320 + x0)] = 0xFF;
    screen[std::size_t(y0 * 320 + x0 + 1)] = 0x80;
    CellBuffer cell{};
    FillCellBuffer(screen, x0, y0, cell);
    EXPECT_EQ(cell[0][0], -1);
    EXPECT_EQ(cell[0][1], -128);
    EXPECT_EQ(cell[0][2], 2);
    EXPECT_EQ(cell[7][3], 31);
    EXPECT_EQ(cell[5][1], 21);
}

}  // namespace
}  // namespace quilton::engine
