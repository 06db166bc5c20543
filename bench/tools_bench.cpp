// Speed of the image tools on a full picture: flood fills (a uniform screen
// and the most winding corridor), the block filters, the 4 x 4 pixelation
// and a full-screen rescale. Filters restore the picture each round with a
// 64000-byte copy, which is part of the time measured.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "converter/engine/colour/reduction.h"
#include "converter/engine/picture/filters.h"
#include "converter/engine/picture/rescale.h"
#include "converter/engine/picture/span_fill.h"

namespace {

using Screen = std::vector<uint8_t>;

Screen Noise() {
    Screen screen(64000);
    uint32_t seed = 7;
    for (uint8_t& pixel : screen) {
        seed = seed * 1103515245u + 12345u;
        pixel = uint8_t((seed >> 16) % 16);
    }
    return screen;
}

common::Palette ReducedPalette() {
    common::Palette work{};
    quilton::engine::SetReducedPalette(work);
    return work;
}

// One-pixel vertical corridors joined end to end: one run per row per
// corridor, the worst nesting a recursive fill could meet.
Screen SerpentineCorridor() {
    Screen screen(64000, 1);
    for (int x = 0; x < 320; x += 2) {
        for (int y = 0; y < 200; ++y) screen[std::size_t(y * 320 + x)] = 0;
        if (x + 2 < 320) screen[std::size_t(((x / 2) % 2 == 0 ? 199 : 0) * 320 + x + 1)] = 0;
    }
    return screen;
}

// Alternating colours, so every round fills the whole area again.
void FillBackAndForth(benchmark::State& state, Screen screen, int16_t x, int16_t y, int16_t first, int16_t second) {
    int16_t target = first;
    int16_t colour = second;
    for (auto _ : state) {
        quilton::engine::SpanFill(screen, x, y, colour, target);
        std::swap(target, colour);
        benchmark::DoNotOptimize(screen.data());
    }
}

void BM_SpanFillUniform(benchmark::State& state) { FillBackAndForth(state, Screen(64000, 0), 160, 100, 0, 9); }
BENCHMARK(BM_SpanFillUniform)->Unit(benchmark::kMicrosecond);

void BM_SpanFillCorridor(benchmark::State& state) { FillBackAndForth(state, SerpentineCorridor(), 0, 0, 0, 9); }
BENCHMARK(BM_SpanFillCorridor)->Unit(benchmark::kMicrosecond);

template <typename Filter>
void RunFilter(benchmark::State& state, Filter filter) {
    const Screen original = Noise();
    const common::Palette work = ReducedPalette();
    Screen screen = original;
    for (auto _ : state) {
        std::memcpy(screen.data(), original.data(), original.size());
        filter(screen, work);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}

void BM_BlendFilter(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette& w) { quilton::engine::BlendFilter(s, w, 0); });
}
BENCHMARK(BM_BlendFilter)->Unit(benchmark::kMicrosecond);

void BM_BlendFilterPaletteSearch(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette& w) { quilton::engine::BlendFilter(s, w, 1); });
}
BENCHMARK(BM_BlendFilterPaletteSearch)->Unit(benchmark::kMicrosecond);

void BM_BlockFilterMedian(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette& w) {
        quilton::engine::BlockFilter(s, w, quilton::engine::kMostFrequentMode);
    });
}
BENCHMARK(BM_BlockFilterMedian)->Unit(benchmark::kMicrosecond);

void BM_BlockFilterBrite(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette& w) {
        quilton::engine::BlockFilter(s, w, quilton::engine::kBrightestMode);
    });
}
BENCHMARK(BM_BlockFilterBrite)->Unit(benchmark::kMicrosecond);

void BM_Pixelate4x4(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette&) { quilton::engine::Pixelate4x4(s); });
}
BENCHMARK(BM_Pixelate4x4)->Unit(benchmark::kMicrosecond);

void BM_RescaleZoom3x(benchmark::State& state) {
    RunFilter(state, [](Screen& s, const common::Palette&) {
        quilton::engine::RescaleRegion(s, {57, 33, 164, 100}, {0, 0, 320, 200});
    });
}
BENCHMARK(BM_RescaleZoom3x)->Unit(benchmark::kMicrosecond);

}  // namespace
