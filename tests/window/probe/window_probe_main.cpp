// window_probe: a small program of the virtual PC run in the window host.
//   window_probe clicks FILE   mode 13h test pattern with the pointer shown;
//                              writes "X Y BUTTONS" for every press and
//                              "key WORD" (hex, scan code and character) for
//                              every key to FILE; ends at a right-button press.
//   window_probe idle SECONDS  the same screen, polling the mouse with
//                              nothing happening for SECONDS of clock time.
//   window_probe busy FOLDER   the text screen, with drive C: in FOLDER, while
//                              the program writes a file through DOS over and
//                              over and never polls for input, a counter on
//                              the screen; says "busy: started" on stderr,
//                              "busy: key" once a key is in the BIOS buffer
//                              (or "busy: no key" after 10 s, status 1), then
//                              goes on for a second and says "busy: done".
// The pattern: 4 x 2 bands, pixel (x, y) in colour 16 + x / 80 + 4 * (y / 100).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/host/console_mirror.h"
#include "platform/host/window_host.h"
#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/calls/int16.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/int33.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/shell/command_interpreter.h"

namespace {

constexpr uint8_t kPatternDac[8][3] = {{63, 0, 0},  {0, 63, 0},  {0, 0, 63},  {63, 63, 0},
                                       {0, 63, 63}, {63, 0, 63}, {32, 16, 8}, {8, 32, 48}};

void showPattern(pc::Machine& m, const pc::ProgramContext& context) {
    pc::int10::setMode(m, 0x13);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            m.memory().write8(pc::FarPtr{pc::kGraphicsSegment, uint16_t(y * 320 + x)},
                              uint8_t(16 + x / 80 + 4 * (y / 100)));
        }
    }
    // The colour table goes through the BIOS block call (AX=1012h) from the program's own memory.
    const pc::FarPtr table{context.codeSegment, 0x0100};
    for (int i = 0; i < 24; ++i) m.memory().write8(table + uint16_t(i), kPatternDac[i / 3][i % 3]);
    pc::int10::setColourBlock(m, 16, 8, table);
    pc::int33::reset(m);
    pc::int33::showPointer(m);
}

int recordClicks(pc::Machine& m, const std::string& file) {
    std::ofstream out(file);
    for (;;) {
        const pc::int33::Status status = pc::int33::status(m);
        while (pc::int16::peekKey(m)) {
            char word[8];
            std::snprintf(word, sizeof word, "%04X", pc::int16::readKey(m));
            out << "key " << word << std::endl;
        }
        if (status.buttons == 0) continue;
        out << status.x / 2 << ' ' << status.y << ' ' << status.buttons << std::endl;
        if (status.buttons & 2) return 0;
        while (pc::int33::status(m).buttons != 0) {}
    }
}

// A key waits in the BIOS buffer when its head and tail differ.
bool keyInBiosBuffer(pc::Machine& m) {
    return m.memory().read16(pc::FarPtr{pc::kBiosDataSegment, 0x1A}) !=
           m.memory().read16(pc::FarPtr{pc::kBiosDataSegment, 0x1C});
}

// Writes 4 KiB through DOS: eight disk calls, and no poll for input.
void writeThroughDos(pc::Machine& m, const pc::ProgramContext& context) {
    const pc::FarPtr name = pc::writeAsciz(m.memory(), pc::FarPtr{context.codeSegment, 0}, "BUSY.DAT");
    const auto file = pc::int21::createFile(m, name);
    if (!file.ok()) return;
    pc::int21::writeFile(m, file.value, pc::FarPtr{context.codeSegment, 0x100}, 0x1000);
    pc::int21::closeFile(m, file.value);
}

int busy(pc::Machine& m, const pc::ProgramContext& context) {
    using Clock = std::chrono::steady_clock;
    pc::int10::setMode(m, 0x03);
    m.delay(50);  // the window's first frame
    unsigned count = 0;
    auto showCount = [&] {
        m.memory().write8(pc::FarPtr{pc::kTextSegment, 0}, uint8_t('0' + count++ % 10));
        writeThroughDos(m, context);
    };
    std::fprintf(stderr, "busy: started\n");
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!keyInBiosBuffer(m)) {
        if (Clock::now() > giveUp) {
            std::fprintf(stderr, "busy: no key\n");
            return 1;
        }
        showCount();
    }
    std::fprintf(stderr, "busy: key\n");
    const auto end = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < end) showCount();
    std::fprintf(stderr, "busy: done\n");
    return 0;
}

int idle(pc::Machine& m, double seconds) {
    const uint64_t end = m.nowMicros() + uint64_t(seconds * 1e6);
    while (m.nowMicros() < end) pc::int33::status(m);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe clicks FILE | idle SECONDS | busy FOLDER\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string argument = argv[2];
    host::ConsoleMirror console(host::localeIsUtf8());
    try {
        host::WindowHost window(host::WindowOptions::fromEnvironment("quil window probe"), console);
        pc::PersonalComputer machine({}, &window);
        pc::registerCommandInterpreter(pc::Dos::of(machine));
        if (mode == "busy") pc::Dos::of(machine).mapDrive('C', argument);
        pc::Dos::of(machine).registerProgram("PROBE", [&](pc::Machine& m, const pc::ProgramContext& context) {
            if (mode == "busy") return busy(m, context);
            showPattern(m, context);
            return mode == "idle" ? idle(m, std::atof(argument.c_str())) : recordClicks(m, argument);
        });
        return pc::Dos::of(machine).runCommand("PROBE");
    } catch (const host::NoDisplay& error) {
        std::fprintf(stderr, "window_probe: no display: %s\n", error.what());
        return 2;
    } catch (const pc::MachineHalt& halt) {
        std::fprintf(stderr, "%s\n", halt.reason.c_str());
        return halt.status;
    } catch (const pc::MachineFault& fault) {
        std::fprintf(stderr, "window_probe: machine fault: %s\n", fault.what());
        return 70;
    }
}
