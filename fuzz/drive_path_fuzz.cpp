// DOS path resolution against a real folder: any current directory and any
// path either resolve inside the drive's folder or do not exist, however many
// "..", links, odd bytes or letter cases they hold.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/pc/dos/private/drive_table.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree: root is mapped as drive C, with a secret folder beside it that the OUT and
// KEY.TXT links reach, while INLINK stays inside root.
struct Drive {
    fs::path outside;
    fs::path root;
    pc::DriveTable table;

    Drive() {
        // Named by process id so fuzzing processes running side by side get separate trees.
        outside = fs::temp_directory_path() / ("drive_path_fuzz_" + std::to_string(::getpid()));
        root = outside / "root";
        fs::create_directories(root / "Sub" / "DEEPER");
        fs::create_directories(outside / "secret");
        std::ofstream(root / "QUILTON.SCR") << "x";
        std::ofstream(root / "Sub" / "mixed.Txt") << "x";
        std::ofstream(outside / "secret" / "KEY.TXT") << "x";
        fs::create_directory_symlink(outside / "secret", root / "OUT");
        fs::create_directory_symlink(root / "Sub", root / "INLINK");
        fs::create_symlink(outside / "secret" / "KEY.TXT", root / "KEY.TXT");
        table.map('C', root);
    }
    ~Drive() {
        std::error_code ignored;
        fs::remove_all(outside, ignored);
    }
};

// Compares against the canonical root with a trailing slash, so a sibling such as root2 is not
// taken as inside.
bool inside(const fs::path& root, const fs::path& real) {
    const std::string rootText = fs::canonical(root).string();
    const std::string text = real.string();
    return text == rootText || text.rfind(rootText + "/", 0) == 0;
}

// Where an entry opened through the drive really is, by its descriptor.
void assertOpensInside(const pc::ResolvedPath& resolved, const fs::path& root, const std::string& relative, int flags) {
    // A negative descriptor means the entry could not be opened, which passes; an open one is
    // checked by the path the kernel reports for it.
    const int fd = resolved.root->open(relative, flags);
    if (fd < 0) return;
    std::error_code error;
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    ::close(fd);
    if (!error && !inside(root, real)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built once per process and removed at exit.
    static Drive drive;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    // A copy, so a directory change made by one input does not carry into the next.
    pc::DriveTable table = drive.table;
    // Drive 2 is C, counting A as 0, the drive the tree is mapped to.
    const int currentDrive = 2;
    // A first line, up to a newline, sets the current directory when it resolves to one; the rest
    // is the path under test.
    if (newline != std::string_view::npos) {
        const pc::ResolvedPath target = table.resolve(input.substr(0, newline), currentDrive);
        if (target.error == 0 && target.isDirectory()) table.changeDirectory(target);
    }
    const std::string_view path = newline == std::string_view::npos ? input : input.substr(newline + 1);
    const pc::ResolvedPath resolved = table.resolve(path, currentDrive);
    if (resolved.error != 0) return 0;
    // Only paths on the mapped drive are checked.
    if (resolved.drive != currentDrive) return 0;
    assertOpensInside(resolved, drive.root, resolved.folder, O_PATH | O_DIRECTORY);
    if (resolved.existing) assertOpensInside(resolved, drive.root, resolved.existing->host, O_PATH);
    return 0;
}
