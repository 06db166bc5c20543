// Speed of the ANSI conversion: the 2000 cells of the reduced sample
// picture matched, given glyphs and written to memory as QUILTON writes them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/palette_file.h"
#include "common/screen_file.h"
#include "converter/engine/cells/cell_matcher.h"
#include "converter/engine/cells/scan.h"
#include "converter/engine/colour/reduction.h"
#include "converter/engine/output/ansi_text.h"

namespace {

// The shipped sample picture reduced to the 16 base colours as the program
// does it; waves over a rich palette if the sample cannot be read.
std::vector<uint8_t> ReducedSamplePicture() {
    // The sample folder is found from this source file's compile-time path, two levels up, so it
    // is only found when the source tree is still there at run time; otherwise the generated
    // picture below is used.
    const std::filesystem::path sample = std::filesystem::path(__FILE__).parent_path().parent_path() / "sample";
    const std::optional<common::ScreenImage> image = common::loadScreenFile(sample / common::kScreenFileName);
    const std::optional<common::Palette> palette = common::loadPaletteFile(sample / common::kPaletteFileName);

    std::vector<uint8_t> picture(common::kScreenBytes);
    common::Palette work{};
    // Both files must load; if either fails, the generated picture and palette are used instead.
    if (image && palette) {
        std::copy(image->begin(), image->end(), picture.begin());
        work = common::sixBitPalette(*palette);
    } else {
        for (int e = 0; e < 256; ++e) {
            // Every component stays within 0..63. For example, entry 10 gives 70 % 64 = 6, then
            // (30 + 20) % 64 = 50, then (255 - 10) / 4 = 61.
            work[std::size_t(e) * 3] = uint8_t((e * 7) % 64);
            work[std::size_t(e) * 3 + 1] = uint8_t((e * 3 + 20) % 64);
            work[std::size_t(e) * 3 + 2] = uint8_t((255 - e) / 4);
        }
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // The three waves together swing at most 125 either side of 128, so v lies between
                // 3 and 253 and the mask never has to wrap a negative value. At x = 0, y = 0 it is
                // 128 + 40 = 168.
                const double v = 128 + 60 * std::sin(x / 17.0) + 40 * std::cos(y / 11.0) + 25 * std::sin((x + y) / 7.0);
                picture[std::size_t(y * 320 + x)] = uint8_t(int(v) & 0xFF);
            }
        }
    }
    // The table is built from the working palette and then applied to the picture's own buffer,
    // which is returned already reduced.
    quilton::engine::RemapTable remap{};
    quilton::engine::BuildRemapTable(work, remap);
    quilton::engine::RemapPixels(picture, remap);
    return picture;
}

void BM_ConvertPicture(benchmark::State& state) {
    // The picture, the templates and the sink are all prepared outside the timed loop, so each
    // round times only the cell scan and the text writing.
    const std::vector<uint8_t> picture = ReducedSamplePicture();
    quilton::engine::CellTemplates templates{};
    quilton::engine::InitCellTemplates(templates);
    quilton::engine::MemoryTextSink sink;
    sink.reserve(64 * 1024);
    for (auto _ : state) {
        // The sink is emptied each round, so after the loop it holds exactly one conversion, which
        // is what the bytes counter reports.
        sink.clear();
        quilton::engine::writeAnsiText(quilton::engine::ScanCells(picture, templates, 1), quilton::engine::TextLayout{},
                                       sink);
        benchmark::DoNotOptimize(sink.contents().data());
    }
    state.counters["bytes"] = double(sink.contents().size());
}
BENCHMARK(BM_ConvertPicture)->Unit(benchmark::kMicrosecond);

void BM_MatchCell(benchmark::State& state) {
    const std::vector<uint8_t> picture = ReducedSamplePicture();
    quilton::engine::CellTemplates templates{};
    quilton::engine::InitCellTemplates(templates);
    quilton::engine::CellBuffer cell{};
    // One cell is filled once, at 160, 96, and then matched again and again, so only MatchCell is
    // timed.
    quilton::engine::FillCellBuffer(picture, 160, 96, cell);
    for (auto _ : state) {
        benchmark::DoNotOptimize(quilton::engine::MatchCell(cell, templates));
    }
}
BENCHMARK(BM_MatchCell);

}  // namespace
