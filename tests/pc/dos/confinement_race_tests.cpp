// A hostile neighbour swaps a subfolder of the mapped folder for a link to a
// folder outside it, over and over, while a program reads and creates files in
// that subfolder: not one byte from outside may be read and no file may appear
// outside, whichever moment of a DOS call the swap falls on.

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/pc/calls/dos_error.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

namespace fs = std::filesystem;

class DosConfinementRace : public DosTest {
protected:
    DosConfinementRace() {
        fs::create_directory(folder / "SUB");
        writeHostFile("SUB/X.TXT", "inside");
        std::ofstream(outside / "X.TXT") << "OUTSIDE";
        fs::create_directory_symlink(outside, folder / "SWAP");
    }
    TemporaryFolder outside;
};

TEST_F(DosConfinementRace, ASubfolderSwappedForALinkNeverLeadsOutside) {
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread attacker([&] {
        const std::string a = (folder / "SUB").string(), b = (folder / "SWAP").string();
        while (!stop.load(std::memory_order_relaxed)) {
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
        }
    });

    long reads = 0, outsideReads = 0, creates = 0;
    bool createdOutside = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    const FarPtr buffer = scratch + 0x400;
    while (!createdOutside && std::chrono::steady_clock::now() < until) {
        const DosResult<uint16_t> opened = openFile("SUB\\X.TXT");
        if (opened.ok()) {
            const DosResult<uint16_t> got = int21::readFile(machine, opened.value, buffer, 16);
            int21::closeFile(machine, opened.value);
            ++reads;
            if (got.ok() && got.value > 0 && machine.memory().read8(buffer) == 'O') ++outsideReads;
        }
        const DosResult<uint16_t> created = createFile("SUB\\NEW.TXT");
        if (created.ok()) {
            int21::closeFile(machine, created.value);
            ++creates;
        }
        createdOutside = fs::exists(outside / "NEW.TXT");
    }
    stop = true;
    attacker.join();

    EXPECT_EQ(outsideReads, 0) << "of " << reads << " reads";
    EXPECT_FALSE(createdOutside) << "a file was created outside the drive";
    // The attack really ran, and calls got through between its swaps.
    EXPECT_GT(swaps.load(), 1000);
    EXPECT_GT(reads, 100);
    EXPECT_GT(creates, 100);
}

}  // namespace
}  // namespace pc::testing
