// Speed of the reduction to 16 colours and of the palette previews.
#include <benchmark/benchmark.h>

#include <vector>

#include "converter/engine/colour/adjustments.h"
#include "converter/engine/colour/base_colours.h"
#include "converter/engine/colour/reduction.h"

namespace {

common::Palette RichPalette() {
    common::Palette work{};
    // Each byte is (i * 37 + i / 3) % 64, so every component stays below 64. For example, i = 4
    // gives (148 + 1) % 64 = 21.
    for (std::size_t i = 0; i < work.size(); ++i) work[i] = uint8_t((i * 37 + i / 3) % 64);
    return work;
}

std::vector<uint8_t> EveryValuePicture() {
    std::vector<uint8_t> picture(64000);
    // Each pixel is truncated to 8 bits, so all 256 index values occur. For example, i = 321 gives
    // 2247 + 1 = 2248, and 2248 mod 256 = 200.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 7 + i / 320);
    return picture;
}

// The remap of a full picture alone.
void BM_RemapPixels(benchmark::State& state) {
    common::Palette work = RichPalette();
    quilton::engine::RemapTable remap{};
    quilton::engine::BuildRemapTable(work, remap);
    std::vector<uint8_t> picture = EveryValuePicture();
    for (auto _ : state) {
        // The same buffer is remapped every round, so after the first round each pass works on the
        // previous round's output.
        quilton::engine::RemapPixels(picture, remap);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RemapPixels)->Unit(benchmark::kMicrosecond);

// The pure steps of the whole reduction: table, palette, pixels.
void BM_WholeReduction(benchmark::State& state) {
    const common::Palette original = RichPalette();
    std::vector<uint8_t> picture = EveryValuePicture();
    for (auto _ : state) {
        // The palette is copied back from the original each round, because the steps below change
        // the copy they are given.
        common::Palette work = original;
        quilton::engine::RemapTable remap{};
        quilton::engine::BuildRemapTable(work, remap);
        quilton::engine::SetReducedPalette(work);
        quilton::engine::RemapPixels(picture, remap);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeReduction)->Unit(benchmark::kMicrosecond);

void BM_BoostPreview(benchmark::State& state) {
    const common::Palette work = RichPalette();
    common::Palette shown{};
    const quilton::engine::BoostOffsets offsets{5, -3, 12};
    for (auto _ : state) {
        // Only shown is written; work stays const, so every round starts from the same input.
        quilton::engine::BoostPreview(work, offsets, shown);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_BoostPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
