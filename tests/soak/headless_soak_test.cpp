// Whole headless runs of QUILTON with random scripts and random picture
// files. Every run must end with a status the program documents (0, 1, 2 or
// 3), never with a fault, a sanitizer report or a hang, and QUIL.ANS is
// either the earlier file or a whole new one. The runs are seeded; a failure
// names the seed, and QUIL_SOAK_SEED=N QUIL_SOAK_RUNS=1 runs that one again.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/process_run.h"

namespace {

namespace fs = std::filesystem;
using quiltest::ReadFile;
using quiltest::ScratchFolder;
using quiltest::WriteFile;

constexpr const char* kEarlierOutput = "an earlier conversion";
constexpr int kDefaultRuns = 300;
constexpr unsigned kDefaultSeed = 20240;
constexpr int kSecondsPerRun = 60;

unsigned long environmentNumber(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : fallback;
}

class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    int upTo(int most) { return std::uniform_int_distribution<int>(0, most)(engine_); }
    bool chance(int percent) { return upTo(99) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[std::size_t(upTo(int(N) - 1))];
    }
    std::string bytes(std::size_t count) {
        std::string out(count, '\0');
        for (char& c : out) c = char(upTo(255));
        return out;
    }

private:
    std::mt19937 engine_;
};

// Mostly the bar buttons (y = 12), with the rest of the screen now and then.
std::string position(Dice& dice) {
    static constexpr int kButtons[] = {66, 80, 120, 122, 129, 136, 160, 170, 184, 186, 200, 208, 210, 239, 254, 279};
    if (dice.chance(70)) return std::to_string(dice.pick(kButtons)) + " 12";
    return std::to_string(dice.upTo(319)) + " " + std::to_string(dice.upTo(199));
}

std::string randomCommand(Dice& dice) {
    static constexpr const char* kKeys[] = {"space", "esc",  "enter", "a",     "z",   "q",         "y",  "n",      "1",
                                            "up",    "down", "left",  "right", "tab", "backspace", "f1", "ctrl+t", "x"};
    static constexpr const char* kButtons[] = {"left", "left", "left", "right", "middle", "both"};
    switch (dice.upTo(9)) {
        case 0: return "move " + position(dice) + "\n";
        case 1: return "press " + position(dice) + " " + dice.pick(kButtons) + "\n";
        case 2: return "release " + position(dice) + "\n";
        case 3: return std::string("key ") + dice.pick(kKeys) + "\n";
        case 4: return "wait " + std::to_string(dice.upTo(400)) + "\n";
        case 5: return dice.chance(20) ? "text screen.txt\n" : "type ab\n";
        default: return "click " + position(dice) + (dice.chance(15) ? " right" : "") + "\n";
    }
}

// Half the scripts head for the output: through each bar to its Next, with a
// few random steps on the way; the others wander.
std::string randomScript(Dice& dice) {
    static constexpr const char* kMachines[] = {"machine mouse=off", "machine display=04", "machine mouse=iret",
                                                "machine ega=mono display=none", "machine equipment=mono"};
    static constexpr const char* kScanChoices[] = {"80 12", "160 12", "279 12"};
    std::string script;
    if (dice.chance(3)) script += dice.bytes(std::size_t(dice.upTo(40))) + "\n";  // most likely a bad line
    if (dice.chance(5)) script += std::string(dice.pick(kMachines)) + "\n";
    if (dice.chance(90)) script += "key space\n";
    if (dice.chance(50)) {
        for (int stage = 0; stage < 4; ++stage) {
            if (dice.chance(30)) {
                for (int i = dice.upTo(4); i > 0; --i) script += randomCommand(dice);
            }
            script += "click 279 12\n";
        }
        return script + "click " + dice.pick(kScanChoices) + "\n";
    }
    for (int i = dice.upTo(60); i > 0; --i) script += randomCommand(dice);
    return script;
}

// A picture file of a random kind: the right size, short, long, empty, missing, a folder.
void randomFile(Dice& dice, const fs::path& file, std::size_t size) {
    switch (dice.upTo(9)) {
        case 0: return;  // missing
        case 1: fs::create_directory(file); return;
        case 2: WriteFile(file, ""); return;
        case 3: WriteFile(file, dice.bytes(std::size_t(dice.upTo(int(size) - 1)))); return;
        case 4: WriteFile(file, dice.bytes(size + std::size_t(dice.upTo(5000)))); return;
        default: WriteFile(file, dice.bytes(size)); return;
    }
}

// A whole QUIL.ANS: the opening reset and clear, 25 rows of cells, the closing reset.
bool wholeOutput(const std::string& written) {
    std::size_t lineEnds = 0;
    for (std::size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2)) ++lineEnds;
    return written.rfind("\x1b[0m\x1b[2J", 0) == 0 && written.ends_with("\x1b[0m") && lineEnds == 24;
}

struct RunResult {
    int status = -1;
    std::string err;
};

RunResult runQuilton(const fs::path& folder) {
    const fs::path quilpc = quiltest::BinaryDir() / "programs" / "quilpc";
    const std::string command = "cd '" + folder.string() + "' && timeout -s KILL " + std::to_string(kSecondsPerRun) +
                                " '" + quilpc.string() +
                                "' --headless --script s.txt QUILTON </dev/null >/dev/null 2>.err.log";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder / ".err.log")};
}

TEST(HeadlessSoak, RandomRunsEndCleanlyAndNeverLeaveAHalfWrittenOutput) {
    const unsigned firstSeed = unsigned(environmentNumber("QUIL_SOAK_SEED", kDefaultSeed));
    const int runs = int(environmentNumber("QUIL_SOAK_RUNS", kDefaultRuns));
    int statuses[4] = {};
    for (int i = 0; i < runs; ++i) {
        const unsigned seed = firstSeed + unsigned(i);
        Dice dice(seed);
        ScratchFolder folder("soak");
        randomFile(dice, folder / "QUILTON.SCR", 64000);
        randomFile(dice, folder / "QUILTON.PAL", 768);
        WriteFile(folder / "QUIL.ANS", kEarlierOutput);
        const std::string script = randomScript(dice);
        WriteFile(folder / "s.txt", script);

        const RunResult run = runQuilton(folder.path());

        const std::string context = "seed " + std::to_string(seed) + " (QUIL_SOAK_SEED=" + std::to_string(seed) +
                                    " QUIL_SOAK_RUNS=1), script:\n" + script + "stderr:\n" + run.err;
        ASSERT_TRUE(run.status >= 0 && run.status <= 3) << "status " << run.status << ", " << context;
        for (const char* alarm : {"Sanitizer", "runtime error", "machine fault"}) {
            ASSERT_EQ(run.err.find(alarm), std::string::npos) << context;
        }
        const std::string written = ReadFile(folder / "QUIL.ANS");
        ASSERT_TRUE(written == kEarlierOutput || wholeOutput(written)) << "a partial QUIL.ANS, " << context;
        ++statuses[run.status];
    }
    std::printf("soak: %d runs from seed %u; statuses 0: %d, 1: %d, 2: %d, 3: %d\n", runs, firstSeed, statuses[0],
                statuses[1], statuses[2], statuses[3]);
}

}  // namespace
