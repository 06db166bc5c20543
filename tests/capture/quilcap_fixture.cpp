/*
 * Builds a test bench for QUILCAP. The constructor maps drive C: to a scratch folder, registers
 * the command interpreter, QUILCAP and an APP program whose body RunApp swaps in, then installs a
 * spy in front of INT 10h. The spy finds the resident copy through ResidentSegment. When a
 * get-video-mode call arrives while that copy's CaptureActive word is set, it records the in-DOS
 * flag, the disk busy count and both stacks into captures_. ShowPicture and the two Expected
 * helpers share one seeded formula, so a test can compare the captured files with what was shown.
 */
#include "tests/capture/quilcap_fixture.h"

#include "capture/capture_program.h"
#include "platform/pc/bios/keyboard.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/shell/command_interpreter.h"

namespace quiltest {

namespace {

using Word = quilcap::KernelState::Word;
using Far = quilcap::KernelState::Far;

// The INT 10h spy's native entry is installed at this address.
constexpr pc::FarPtr kSpy{0x9F00, 0x0000};

// A pixel is i*7+seed truncated to a byte. For example, seed 1 and i 40 give 281, which becomes
// 25.
uint8_t PixelOf(uint8_t seed, size_t i) { return uint8_t(i * 7 + seed); }
// A component is taken modulo 64 to stay within the VGA's 6-bit range. For example, seed 1 and i
// 70 give 71 % 64 = 7.
uint8_t ComponentOf(uint8_t seed, size_t i) { return uint8_t((i + seed) % 64); }

}  // namespace

// host_ is declared before machine_, so the host exists when the machine takes its address. The
// spy is installed last, over the INT 10h vector the machine has at that point.
QuilcapTest::QuilcapTest(pc::MachineSettings settings) : folder_("quilcap"), machine_(settings, &host_) {
    pc::Dos& dos = pc::Dos::of(machine_);
    dos.mapDrive('C', folder_.path());
    pc::registerCommandInterpreter(dos);
    dos.registerProgram("QUILCAP", quilcap::QuilcapMain, quilcap::kProgramParagraphs);
    // APP runs whatever app_ holds when it starts, which is why RunApp sets the body just before
    // running APP.
    dos.registerProgram("APP", [this](pc::Machine& m, const pc::ProgramContext&) {
        app_(m);
        return 0;
    });
    InstallSpy();
}

void QuilcapTest::InstallSpy() {
    // The spy keeps the previous handler and chains to it at the end, so every INT 10h call still
    // reaches the BIOS, whether or not it is recorded.
    const pc::FarPtr bios = machine_.vector(0x10);
    machine_.setVector(0x10,
                       machine_.installNative(
                           kSpy,
                           [this, bios](pc::Machine& m, pc::Registers& r) {
                               const uint16_t segment = ResidentSegment();
                               // Segment 0 means no copy is resident, so KernelState is never
                               // built over it. Only function 0Fh is treated as a capture's start.
                               if (r.ah() == 0x0F && segment != 0) {
                                   quilcap::KernelState state(m.memory(), segment);
                                   if (state.get(Word::CaptureActive) != 0) {
                                       // The stack saved by the copy is the one the capture
                                       // interrupted. If its segment is the copy's own stack
                                       // segment, the capture began while another capture was
                                       // running.
                                       const pc::FarPtr interrupted = state.get(Far::SavedStack);
                                       captures_.push_back({m.memory().read8(state.get(Far::InDosFlag)),
                                                            state.get(Word::DiskBusyCount), m.stack(), interrupted,
                                                            interrupted.segment == state.get(Word::OwnStackSegment)});
                                   }
                               }
                               m.callHandler(bios, r);
                           },
                           "test capture spy"));
}

int QuilcapTest::Run(const std::string& line) { return pc::Dos::of(machine_).runCommand(line); }

// outputSeen_ marks how much of host output channel 1 has been returned. Each call returns only
// newer text, so tests call it once to discard what came before.
std::string QuilcapTest::Output() {
    const std::string& all = host_.output(1);
    std::string fresh = all.substr(outputSeen_);
    outputSeen_ = all.size();
    return fresh;
}

int QuilcapTest::RunApp(const std::function<void(pc::Machine&)>& body) {
    app_ = body;
    return Run("APP");
}

// The segment of a handler is taken as the copy's data segment. The request handler in 60h through
// 67h is checked first, then any of the hooks.
uint16_t QuilcapTest::ResidentSegment() {
    // A resident copy is found by its handlers: native entries named by the
    // program, behind its request vector or one of its hooks.
    for (int v = 0x60; v <= 0x67; ++v) {
        const pc::FarPtr vector = machine_.vector(uint8_t(v));
        if (machine_.nativeName(vector) == "QUILCAP HandleRequest") return vector.segment;
    }
    for (int v : {0x09, 0x13, 0x1C, 0x28}) {
        const pc::FarPtr vector = machine_.vector(uint8_t(v));
        if (machine_.nativeName(vector).starts_with("QUILCAP ")) return vector.segment;
    }
    return 0;
}

// The state is rebuilt on every call, since the copy may have been removed or reinstalled. With no
// copy resident, it is built over segment 0.
quilcap::KernelState QuilcapTest::State() { return quilcap::KernelState(machine_.memory(), ResidentSegment()); }

void QuilcapTest::ShowPicture(pc::Machine& machine, uint8_t seed) {
    pc::int10::setMode(machine, 0x13);
    // Linear address 0xA0000 is the mode 13h frame, with one byte per pixel.
    for (size_t i = 0; i < pc::kGraphicsBytes; ++i) machine.memory().write8(0xA0000 + uint32_t(i), PixelOf(seed, i));
    // 256 registers with 3 components each make the 768 bytes that ExpectedPalette produces.
    // Register reg uses indices reg*3 through reg*3+2.
    for (uint16_t reg = 0; reg < 256; ++reg) {
        pc::int10::setColourRegister(
            machine, reg,
            {ComponentOf(seed, reg * 3u), ComponentOf(seed, reg * 3u + 1), ComponentOf(seed, reg * 3u + 2)});
    }
}

std::string QuilcapTest::ExpectedScreen(uint8_t seed) {
    std::string bytes(pc::kGraphicsBytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(PixelOf(seed, i));
    return bytes;
}

std::string QuilcapTest::ExpectedPalette(uint8_t seed) {
    std::string bytes(768, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(ComponentOf(seed, i));
    return bytes;
}

void QuilcapTest::Press(pc::Machine& machine, const std::string& key) {
    // The key name is dereferenced without a check, so only names keyForName knows may be passed.
    pc::Keyboard::of(machine).hostKeyStroke(*pc::keyForName(key));
}

void QuilcapTest::Idle(pc::Machine& machine, uint32_t milliseconds) { machine.delay(milliseconds); }

}  // namespace quiltest
