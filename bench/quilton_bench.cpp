// Speed and memory of QUILTON on the machine: the reduction to the 16 base
// colours as the program runs it (palette loads, progress line and all), and
// a whole headless run that converts the sample picture, as its own process.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/support/child_process.h"
#include "converter/colour/colour_stage.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/crt/runtime.h"
#include "platform/pc/dos/dos.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const fs::path kSource = QUIL_SOURCE_DIR;
const fs::path kBinary = QUIL_BINARY_DIR;

void BM_ReduceToBaseColours(benchmark::State& state) {
    pc::PersonalComputer machine;
    gfx::Graphics graphics(machine);
    int driver = 0, mode = 0;
    graphics.initgraph(&driver, &mode, "");
    pc::Runtime runtime(machine);
    quilton::Services services(machine, graphics, runtime, pc::FarPtr{0x2000, 0x0100});
    quilton::UiContext ui(services);
    const std::string pixels = ReadFile(kSource / "sample" / "QUILTON.SCR");
    const std::string palette = ReadFile(kSource / "sample" / "QUILTON.PAL");
    quilton::ColourState start;
    for (size_t i = 0; i < start.WorkPalette.size(); ++i) start.WorkPalette[i] = uint8_t(palette[i]) & 63;

    for (auto _ : state) {
        state.PauseTiming();
        quilton::ColourState colour = start;
        machine.memory().copyIn(
            0xA0000, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size()));
        state.ResumeTiming();
        quilton::ReduceToBaseColours(ui, colour);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReduceToBaseColours)->Unit(benchmark::kMicrosecond);

// quilpc --headless running QUILTON from start-up to QUIL.ANS with every
// bar's Next: wall time per run, and the largest peak resident size seen.
void BM_WholeHeadlessRun(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("quil_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"QUILTON.SCR", "QUILTON.PAL"})
        fs::copy_file(kSource / "sample" / name, folder / name, fs::copy_options::overwrite_existing);
    std::ofstream(folder / "s.txt") << "key space\n"
                                       "move 279 12\nclick 279 12\nmove 279 12\nclick 279 12\n"
                                       "move 279 12\nclick 279 12\nmove 279 12\nclick 279 12\n"
                                       "move 80 12\nclick 80 12\n";
    const std::string quilpc = (kBinary / "programs" / "quilpc").string();
    long peakKilobytes = 0;

    for (auto _ : state) {
        const benchsupport::ChildRun run =
            benchsupport::RunChild(folder, quilpc, {"--headless", "--script", "s.txt", "QUILTON"});
        state.SetIterationTime(run.seconds);
        if (!run.succeeded) {
            state.SkipWithError("the headless run did not end with status 0");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
    }
    state.counters["peak_MB"] = double(peakKilobytes) / 1024.0;
    fs::remove_all(folder);
}
BENCHMARK(BM_WholeHeadlessRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
