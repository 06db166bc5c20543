// Fault drills of a whole run's output: the disk fills while QUIL.ANS is
// written, the folder cannot be written, QUIL.ANS is a folder. Each ends with
// its message and status 1, and leaves no half-written QUIL.ANS. (The window
// closed mid-run is drilled with the window tests.)
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/process_run.h"

namespace {

namespace fs = std::filesystem;
using quiltest::ProcessResult;
using quiltest::ReadFile;
using quiltest::RunQuilpc;
using quiltest::ScratchFolder;
using quiltest::WriteFile;

// The shortest road to QUIL.ANS: past the panel, Next on four bars, the shade style.
constexpr const char* kWholeRun = "key space\nclick 279 12\nclick 279 12\nclick 279 12\nclick 279 12\nclick 80 12\n";

// A small file system of its own under the scratch folder (root only).
class SmallDisk {
public:
    SmallDisk(const fs::path& at, int kilobytes) : at_(at) {
        fs::create_directories(at_);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool makeReadOnly() { return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path at_;
    bool mounted_ = false;
};

void copySample(const fs::path& to) {
    for (const char* name : {"QUILTON.SCR", "QUILTON.PAL"}) {
        fs::copy_file(quiltest::SourceDir() / "sample" / name, to / name, fs::copy_options::overwrite_existing);
    }
}

TEST(OutputDrills, DiskFullWhileQuilAnsIsWrittenKeepsTheEarlierOne) {
    ScratchFolder folder("drill_full");
    SmallDisk disk(folder / "disk", 96);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path drive = folder / "disk";
    copySample(drive);
    WriteFile(drive / "QUIL.ANS", "an earlier conversion");
    // Fill the disk but for a little room: the converted picture does not fit.
    WriteFile(drive / "FILLER", std::string(fs::space(drive).available - 2048, 'x'));
    ASSERT_LT(fs::space(drive).available, 5000u);
    WriteFile(folder / "s.txt", kWholeRun);

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt --drive disk QUILTON");

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("QUILTON: QUIL.ANS could not be written completely (disk full or write error); "
                           "an earlier QUIL.ANS is left as it was."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(drive / "QUIL.ANS"), "an earlier conversion");
    EXPECT_FALSE(fs::exists(drive / "QUILANS.$$$")) << "the unfinished picture was left behind";
}

TEST(OutputDrills, AFolderThatCannotBeWrittenIsReportedAndKeepsItsOutput) {
    ScratchFolder folder("drill_readonly");
    const fs::path drive = folder / "disk";
    SmallDisk disk(drive, 256);
    if (disk.mounted()) {
        copySample(drive);
        WriteFile(drive / "QUIL.ANS", "an earlier conversion");
        ASSERT_TRUE(disk.makeReadOnly());
    } else if (::geteuid() != 0) {
        copySample(drive);
        WriteFile(drive / "QUIL.ANS", "an earlier conversion");
        fs::permissions(drive / "QUIL.ANS", fs::perms::owner_read);
        fs::permissions(drive, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        GTEST_SKIP() << "as root only a read-only mount makes a folder unwritable, and mounting failed";
    }
    WriteFile(folder / "s.txt", kWholeRun);

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt --drive disk QUILTON");
    if (!disk.mounted()) fs::permissions(drive, fs::perms::owner_all);

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("QUILTON: QUIL.ANS cannot be created."), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(drive / "QUIL.ANS"), "an earlier conversion");
}

TEST(OutputDrills, QuilAnsAFolderIsReportedAndLeftAlone) {
    ScratchFolder folder("drill_folder");
    folder.AddSamplePicture();
    fs::create_directory(folder / "QUIL.ANS");
    WriteFile(folder / "QUIL.ANS" / "KEEP.TXT", "kept");
    WriteFile(folder / "s.txt", kWholeRun);

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("QUILTON: QUIL.ANS cannot be created."), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS" / "KEEP.TXT"), "kept");
}

}  // namespace
