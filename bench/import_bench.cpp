// The picture importer on a large photograph: a 4000 x 3000 JPEG (made at
// start into a temporary file) to a 320 x 200, 256-colour picture. Time per
// import in this process; peak resident size of one import in a process of its own.
#include <stdio.h>  // jpeglib.h needs FILE and size_t declared first
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/picture_import.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000, kHeight = 3000;

// Smooth colour fields with fine ripples and grain, so the file is about as
// hard to decode as a photograph of that size.
std::vector<uint8_t> photographLikeRow(int y, uint32_t& seed) {
    std::vector<uint8_t> row(std::size_t(kWidth) * 3);
    for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const double grain = double(seed >> 27) - 16.0;
        const double ripple = 30.0 * std::sin(x * 0.05) * std::cos(y * 0.037);
        row[std::size_t(x) * 3] = uint8_t(std::clamp(x * 200.0 / kWidth + ripple + grain + 20, 0.0, 255.0));
        row[std::size_t(x) * 3 + 1] = uint8_t(std::clamp(y * 200.0 / kHeight - ripple + grain + 30, 0.0, 255.0));
        row[std::size_t(x) * 3 + 2] = uint8_t(std::clamp(128 + 100 * std::sin((x + y) * 0.002) + grain, 0.0, 255.0));
    }
    return row;
}

void writeLargeJpeg(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    uint32_t seed = 1;
    while (cinfo.next_scanline < cinfo.image_height) {
        std::vector<uint8_t> row = photographLikeRow(int(cinfo.next_scanline), seed);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The peak resident size of a process that imports the file once. It forks
// before this process has reduced any picture: the reduction's worker threads
// would not survive a fork.
double importPeakMegabytes(const fs::path& file) {
    static double peak = 0;
    if (peak > 0) return peak;
    const pid_t child = fork();
    if (child == 0) _exit(common::importPicture(file) ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    peak = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? double(usage.ru_maxrss) / 1024.0 : -1;
    return peak;
}

void BM_ImportLargeJpeg(benchmark::State& state) {
    const fs::path file = fs::temp_directory_path() / ("quil_import_bench_" + std::to_string(getpid()) + ".jpg");
    writeLargeJpeg(file);
    state.counters["peak_MB"] = importPeakMegabytes(file);
    state.counters["file_MB"] = double(fs::file_size(file)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        const common::Result<common::IndexedPicture> result = common::importPicture(file);
        if (!result) {
            state.SkipWithError(result.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(result->pixels.data());
    }
    fs::remove(file);
}
BENCHMARK(BM_ImportLargeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
