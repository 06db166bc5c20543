// Speed of the resident capture: one capture (768 + 64000 bytes through the
// virtual DOS and disk BIOS to the host folder), and what the keyboard hook
// adds to a key that is not the hot key (the same interrupt with and without
// the hook in front of the BIOS).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "capture/capture_program.h"
#include "capture/kernel_state.h"
#include "capture/resident_kernel.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/shell/command_interpreter.h"

namespace {

namespace fs = std::filesystem;

// A PC with QUILCAP resident, its drive C: in a fresh temporary folder.
struct ResidentPc {
    ResidentPc() {
        std::string pattern = (fs::temp_directory_path() / "quil-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        pc::Dos& dos = pc::Dos::of(machine);
        dos.mapDrive('C', folder);
        pc::registerCommandInterpreter(dos);
        dos.registerProgram("QUILCAP", quilcap::QuilcapMain, quilcap::kProgramParagraphs);
        dos.runCommand("QUILCAP");
        segment = machine.vector(0x09).segment;
    }
    ~ResidentPc() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    pc::PersonalComputer machine;
    fs::path folder;
    uint16_t segment = 0;
};

void BM_Capture(benchmark::State& state) {
    ResidentPc pc;
    pc::int10::setMode(pc.machine, 0x13);
    for (auto _ : state) quilcap::RunCapture(pc.machine, pc.segment);
    state.counters["bytes"] =
        double(fs::file_size(pc.folder / "QUILTON.SCR") + fs::file_size(pc.folder / "QUILTON.PAL"));
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond);

// One key event that is not the hot key (the release of A), from the keyboard
// controller through INT 09h: with the resident hook in front of the BIOS, or
// the BIOS alone.
void KeyEvents(benchmark::State& state, bool hooked) {
    ResidentPc pc;
    if (!hooked) {
        const quilcap::KernelState kernel(pc.machine.memory(), pc.segment);
        pc.machine.setVector(0x09, kernel.get(quilcap::KernelState::Far::PreviousKeyboard));
    }
    pc::Keyboard& keyboard = pc::Keyboard::of(pc.machine);
    for (auto _ : state) {
        keyboard.hostScanCode(0x9E);
        pc.machine.safePoint();
    }
}
void BM_KeyWithTheHook(benchmark::State& state) { KeyEvents(state, true); }
void BM_KeyWithoutTheHook(benchmark::State& state) { KeyEvents(state, false); }
BENCHMARK(BM_KeyWithTheHook);
BENCHMARK(BM_KeyWithoutTheHook);

}  // namespace
