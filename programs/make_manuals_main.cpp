// make_manuals: writes the manual pages of the programs (section 1, roff)
// into the folder given as argument, from the same tables as their --help.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "common/version.h"
#include "converter/engine/options/option_help.h"
#include "programs/quilpc_help.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manuals FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::pair<const char*, std::string> pages[] = {
        {"quilconv.1", quilton::engine::quilconvManual(common::kVersion)},
        {"quilpc.1", programs::quilpcManual(common::kVersion)},
    };
    for (const auto& [name, text] : pages) {
        std::ofstream page(folder / name, std::ios::binary);
        page << text;
        if (!page.flush()) {
            std::fprintf(stderr, "make_manuals: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
