// Speed of quilconv: one picture through QUILTON's matcher path, through the
// best match and through the eye matcher, each over the block glyphs and over
// all glyphs; a batch of pictures read from PNG files and written back as
// .ANS on one thread; and one 320x200 indexed PNG converted by quilconv as its
// own process, with its peak resident size.
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/support/child_process.h"
#include "converter/batch/batch_runner.h"
#include "converter/engine/conversion/conversion.h"

namespace {

namespace fs = std::filesystem;
using namespace quilton::engine;
using quilton::batch::BatchPlan;

const fs::path kSource = QUIL_SOURCE_DIR;
const fs::path kBinary = QUIL_BINARY_DIR;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

common::IndexedPicture Sample() {
    const std::string pixels = ReadFile(kSource / "sample" / "QUILTON.SCR");
    const std::string palette = ReadFile(kSource / "sample" / "QUILTON.PAL");
    common::IndexedPicture source;
    source.pixels.assign(pixels.begin(), pixels.end());
    std::copy(palette.begin(), palette.end(), source.palette.begin());
    return source;
}

// The sample as a 320x200 PNG of 256 palette entries (components 6-bit x 4).
void WriteSamplePng(const fs::path& file) {
    const common::IndexedPicture source = Sample();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 320;
    image.height = 200;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    std::vector<uint8_t> colours(768);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = uint8_t((source.palette[i] & 63) * 4);
    png_image_write_to_file(&image, file.c_str(), 0, source.pixels.data(), 0, colours.data());
}

fs::path ScratchFolder(const char* name) {
    const fs::path folder =
        fs::temp_directory_path() / (std::string("quil_bench_") + name + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void ConvertSample(benchmark::State& state, ConversionSettings settings) {
    const common::IndexedPicture source = Sample();
    const Converter converter(settings);
    for (auto _ : state) {
        const Conversion conversion = converter.convert(source);
        benchmark::DoNotOptimize(converter.text(conversion).data());
    }
}

// A matcher over the block glyphs, or over all glyphs with bright backgrounds.
void ConvertSampleWith(benchmark::State& state, Matcher matcher, bool allGlyphs) {
    ConversionSettings settings;
    settings.matcher = matcher;
    settings.glyphs = allGlyphs ? GlyphSet::All : GlyphSet::Blocks;
    settings.brightBackgrounds = allGlyphs;
    ConvertSample(state, settings);
}

void BM_QuiltonMatcherPicture(benchmark::State& state) { ConvertSample(state, ConversionSettings{}); }
BENCHMARK(BM_QuiltonMatcherPicture)->Unit(benchmark::kMillisecond);

void BM_BestMatchBlocksPicture(benchmark::State& state) { ConvertSampleWith(state, Matcher::Best, false); }
BENCHMARK(BM_BestMatchBlocksPicture)->Unit(benchmark::kMillisecond);

void BM_BestMatchAllGlyphsPicture(benchmark::State& state) { ConvertSampleWith(state, Matcher::Best, true); }
BENCHMARK(BM_BestMatchAllGlyphsPicture)->Unit(benchmark::kMillisecond);

void BM_EyeMatchBlocksPicture(benchmark::State& state) { ConvertSampleWith(state, Matcher::Eye, false); }
BENCHMARK(BM_EyeMatchBlocksPicture)->Unit(benchmark::kMillisecond);

void BM_EyeMatchAllGlyphsPicture(benchmark::State& state) { ConvertSampleWith(state, Matcher::Eye, true); }
BENCHMARK(BM_EyeMatchAllGlyphsPicture)->Unit(benchmark::kMillisecond);

// PNG files in, .ANS files out, one thread: pictures per second per core.
void BM_BatchOnOneCore(benchmark::State& state) {
    const fs::path folder = ScratchFolder("batch");
    const int pictures = int(state.range(0));
    QuilconvOptions options;
    options.jobs = 1;
    options.output = (folder / "out").string();
    WriteSamplePng(folder / "p0.png");
    for (int i = 0; i < pictures; ++i) {
        const fs::path input = folder / ("p" + std::to_string(i) + ".png");
        if (i > 0) fs::copy_file(folder / "p0.png", input);
        options.inputs.push_back(input.string());
    }
    fs::create_directories(folder / "out");
    const common::Result<BatchPlan> planned = quilton::batch::planBatch(options);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        if (quilton::batch::runBatch(*planned, options, quiet) != 0) state.SkipWithError("a picture failed");
    }
    std::fclose(quiet);
    state.SetItemsProcessed(state.iterations() * pictures);
    fs::remove_all(folder);
}
BENCHMARK(BM_BatchOnOneCore)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// quilconv converting one 320x200 indexed PNG with QUILTON's matcher, as its
// own process: wall time per run and the largest peak resident size seen.
void BM_QuilconvProcess(benchmark::State& state) {
    const fs::path folder = ScratchFolder("process");
    WriteSamplePng(folder / "picture.png");
    const std::string quilconv = (kBinary / "programs" / "quilconv").string();
    long peakKilobytes = 0;
    for (auto _ : state) {
        const benchsupport::ChildRun run =
            benchsupport::RunChild(folder, quilconv, {"picture.png", "-o", "picture.ans"});
        state.SetIterationTime(run.seconds);
        if (!run.succeeded) {
            state.SkipWithError("quilconv did not end with status 0");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    }
    state.counters["peak_MB"] = double(peakKilobytes) / 1024.0;
    fs::remove_all(folder);
}
BENCHMARK(BM_QuilconvProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
