// The ANSI console fed arbitrary bytes, as a listed file may hold anything:
// the cursor stays on the screen, nothing is written outside the text page,
// and the console keeps working afterwards.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/private/console.h"

namespace {

// Bytes biased towards what drives the parser: ESC, '[', digits, ';' and final letters.
std::vector<uint8_t> NoisyAnsi(std::mt19937& random, size_t length) {
    static const uint8_t kFavourites[] = {0x1B, '[', ';', '0', '1', '9', '3', '4',  '7',  'm',  'H',  'f', 'J',
                                          'K',  'A', 'B', 'C', 'D', 's', 'u', '\r', '\n', '\b', '\t', '?'};
    std::vector<uint8_t> bytes(length);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<size_t> favourite(0, sizeof kFavourites - 1);
    for (uint8_t& b : bytes) b = pick(random) == 0 ? uint8_t(any(random)) : kFavourites[favourite(random)];
    return bytes;
}

TEST(ConsoleRandomInput, CursorStaysOnScreenAndMemoryOutsideThePageIsUntouched) {
    pc::PersonalComputer machine;
    pc::Console console(machine);
    std::mt19937 random(20261212);
    // Marks just past the 4000-byte page and just before B800:0000.
    machine.memory().write8(0xB8000 + 4000, 0xA5);
    machine.memory().write8(0xB8000 - 1, 0x5A);
    for (int round = 0; round < 200; ++round) {
        console.write(1, NoisyAnsi(random, 512));
        ASSERT_GE(pc::VideoCard::of(machine).cursorColumn(), 0);
        ASSERT_LT(pc::VideoCard::of(machine).cursorColumn(), 80);
        ASSERT_GE(pc::VideoCard::of(machine).cursorRow(), 0);
        ASSERT_LT(pc::VideoCard::of(machine).cursorRow(), 25);
    }
    EXPECT_EQ(machine.memory().read8(0xB8000 + 4000), 0xA5);
    EXPECT_EQ(machine.memory().read8(0xB8000 - 1), 0x5A);

    // Still a working console: a reset, a clear, a word at the top left.
    const std::string_view after = "\x1b[0m\x1b[2JOK";
    console.write(1, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(after.data()), after.size()));
    EXPECT_EQ(machine.memory().read8(0xB8000), 'O');
    EXPECT_EQ(machine.memory().read8(0xB8002), 'K');
    EXPECT_EQ(machine.memory().read8(0xB8001), 0x07);
}

}  // namespace
