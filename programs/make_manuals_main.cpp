// make_manuals: writes the manual pages of the programs (section 1, roff)
// into the folder given as argument, from the same tables as their --help.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/version.h"
#include "converter/engine/options/option_help.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manuals FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream page(folder / "quilconv.1", std::ios::binary);
    page << quilton::engine::quilconvManual(common::kVersion);
    if (!page.flush()) {
        std::fprintf(stderr, "make_manuals: cannot write %s\n", (folder / "quilconv.1").c_str());
        return 1;
    }
    return 0;
}
