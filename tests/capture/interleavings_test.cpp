// Thousands of random interleavings of keys (Ctrl-T among others), timer
// ticks, DOS file calls and raw disk calls against a resident copy, with the
// kernel's promises checked after every step: each hot key taken gives one
// capture, never from a tick that finds DOS or a disk busy, never inside
// another; the interrupted program gets its stack, PSP, DTA, Ctrl-Break state
// and INT 24h back; no disk call stays counted.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int13.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/timer.h"
#include "tests/capture/quilcap_fixture.h"

namespace quiltest {
namespace {

using Word = quilcap::KernelState::Word;

constexpr pc::FarPtr kKeySpy{0x9D00, 0x0000};
constexpr pc::FarPtr kScratch{0x9C00, 0x0000};
constexpr int kSteps = 3000;

struct Context {
    uint16_t psp = 0;
    pc::FarPtr dta, critical, stack;
    uint8_t breakChecking = 0;
    bool operator==(const Context&) const = default;
};

Context ContextOf(pc::Machine& m) {
    return Context{pc::int21::getCurrentPsp(m), pc::int21::getDta(m), pc::int21::getVector(m, 0x24), m.stack(),
                   pc::int21::getBreakChecking(m)};
}

TEST_F(QuilcapTest, RandomInterleavingsKeepEveryPromiseOfTheKernel) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    // A keyboard spy in front of the kernel counts the hot keys it takes.
    int taken = 0;
    const pc::FarPtr kernel = machine_.vector(0x09);
    machine_.setVector(0x09, machine_.installNative(
                                 kKeySpy,
                                 [&, kernel](pc::Machine& m, pc::Registers& r) {
                                     const uint16_t pendingBefore = State().get(Word::CapturePending);
                                     m.callHandler(kernel, r);
                                     if (pendingBefore == 0 && State().get(Word::CapturePending) == 1) ++taken;
                                 },
                                 "test keyboard spy"));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const char* const keys[] = {"ctrl+t", "ctrl+alt+t", "t", "ctrl+y", "a"};

    RunApp([&](pc::Machine& m) {
        ShowPicture(m, 7);
        pc::int21::setBreakChecking(m, 1);
        pc::int21::setDta(m, kScratch + 0x40);
        const Context own = ContextOf(m);
        const pc::FarPtr name = pc::writeAsciz(m.memory(), kScratch, "WORK.DAT");
        for (int step = 0; step < kSteps; ++step) {
            switch (random() % 6) {
                case 0: Press(m, keys[random() % 5]); break;
                case 1: m.delay(uint32_t(random() % 80)); break;
                case 2: {
                    const auto file = pc::int21::createFile(m, name);
                    ASSERT_TRUE(file.ok());
                    pc::int21::writeFile(m, file.value, kScratch + 0x100, uint16_t(random() % 8192));
                    pc::int21::closeFile(m, file.value);
                    break;
                }
                case 5: {  // the next tick comes soon: inside whatever follows
                    const uint64_t into = m.nowMicros() % pc::Timer::kTickMicros;
                    m.advanceMicros(pc::Timer::kTickMicros - into - 1 - random() % 600);
                    break;
                }
                case 3: pc::int13::reset(m, 0x82); break;
                default:
                    while (pc::int21::keyWaiting(m)) pc::int21::readKeyNoEcho(m);
                    break;
            }
            ASSERT_EQ(State().get(Word::DiskBusyCount), 0) << "step " << step;
            ASSERT_EQ(State().get(Word::CaptureActive), 0) << "step " << step;
            ASSERT_TRUE(ContextOf(m) == own) << "step " << step;
            ASSERT_LE(int(captures_.size()), taken) << "step " << step;
        }
        m.delay(300);  // the last hot key taken has its safe moment
    });

    EXPECT_EQ(State().get(Word::CapturePending), 0);
    EXPECT_EQ(int(captures_.size()), taken);
    EXPECT_GT(taken, 10) << "the run took hot keys";
    for (const CaptureStart& capture : captures_) {
        EXPECT_EQ(capture.inDos, 0);
        EXPECT_EQ(capture.diskBusy, 0);
        EXPECT_FALSE(capture.nested);
    }
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(7));
    EXPECT_EQ(HostFile("QUILTON.PAL"), ExpectedPalette(7));
}

}  // namespace
}  // namespace quiltest
