// Speed of DOS on a folder of many files: the whole DIR command of a folder
// of 10,000 files (find-first and 10,000 find-nexts, each line printed), and
// opening one file by name among them.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "platform/pc/shell/command_interpreter.h"

namespace {

namespace fs = std::filesystem;

struct BigFolderPc {
    explicit BigFolderPc(int files) {
        std::string pattern = (fs::temp_directory_path() / "quil-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        for (int i = 0; i < files; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%07d.TXT", i);
            ::close(::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        pc::Dos& dos = pc::Dos::of(machine);
        dos.mapDrive('C', folder);
        pc::registerCommandInterpreter(dos);
    }
    ~BigFolderPc() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    pc::PersonalComputer machine;
};

void BM_DirOf10000Files(benchmark::State& state) {
    BigFolderPc pc(10000);
    for (auto _ : state) {
        if (pc::Dos::of(pc.machine).runCommand("DIR") != 0) state.SkipWithError("DIR failed");
    }
}
BENCHMARK(BM_DirOf10000Files)->Unit(benchmark::kMillisecond);

void BM_TypeOneFileAmong10000(benchmark::State& state) {
    BigFolderPc pc(10000);
    for (auto _ : state) {
        if (pc::Dos::of(pc.machine).runCommand("TYPE F0005000.TXT") != 0) state.SkipWithError("TYPE failed");
    }
}
BENCHMARK(BM_TypeOneFileAmong10000)->Unit(benchmark::kMillisecond);

}  // namespace
