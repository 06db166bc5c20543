// QUILTON's start-up checks, run whole through quilpc with a script: which
// check lines get their marks, the error line on row 24, the exit status.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_run.h"

namespace {

using quiltest::ProcessResult;
using quiltest::ReadFile;
using quiltest::RunQuilpc;
using quiltest::ScratchFolder;
using quiltest::WriteFile;

// A last line without a newline still counts; a '\r' at a line's end would stay in the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text screen's row (1-based) as UTF-8, or empty when there is no such row.
std::string Row(const std::vector<std::string>& screen, int row) {
    // On a 25-line screen, row 25 gives the last line and row 26 an empty string.
    return row <= int(screen.size()) ? screen[size_t(row - 1)] : std::string();
}

// The mark is matched as its UTF-8 bytes, as the screen dump is UTF-8.
bool HasCheckMark(const std::string& row) { return row.find("√") != std::string::npos; }

// The picture and palette flags keep or delete the sample's files; markedRows lists the check
// lines that must show a mark, and message is the error expected on stderr and on row 24.
struct StartUpCase {
    const char* name;
    const char* machine;  // script's machine line, or empty
    bool picture;
    bool palette;
    std::vector<int> markedRows;
    const char* message;
};

void PrintTo(const StartUpCase& c, std::ostream* out) { *out << c.name; }

class StartUpChecks : public testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpChecks, StopAtTheFirstFailureWithItsMessageOnRow24) {
    const StartUpCase& c = GetParam();
    ScratchFolder folder(std::string("startup_") + c.name);
    folder.AddSamplePicture();
    // AddSamplePicture puts both files in place, so deleting one makes its check fail.
    if (!c.picture) std::filesystem::remove(folder / "QUILTON.SCR");
    if (!c.palette) std::filesystem::remove(folder / "QUILTON.PAL");
    // An empty machine string leaves a blank first line. No key follows the screen dump, so
    // nothing in the script can get past the checks.
    WriteFile(folder / "s.txt", std::string(c.machine) + "\ntext screen.txt\n");

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    // Status 1 is the start-up failure.
    EXPECT_EQ(run.status, 1) << run.err;
    // On stderr the message is followed by a space and CR LF.
    const std::string expected = std::string("ERROR: ") + c.message + " \r\n";
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    const auto screen = Lines(ReadFile(folder / "screen.txt"));
    ASSERT_EQ(screen.size(), 25u);
    // Rows 16, 17, 19 and 20 are the four check lines; each must carry a mark exactly when the
    // case lists it, so an extra mark fails too.
    for (int row : {16, 17, 19, 20}) {
        const bool marked = std::find(c.markedRows.begin(), c.markedRows.end(), row) != c.markedRows.end();
        EXPECT_EQ(HasCheckMark(Row(screen, row)), marked) << "row " << row << ": " << Row(screen, row);
    }
    // rfind with position 0 only matches at the start, so row 24 must begin with the error.
    EXPECT_EQ(Row(screen, 24).rfind(std::string("ERROR: ") + c.message, 0), 0u) << Row(screen, 24);
    // After a failure there is no key prompt.
    EXPECT_EQ(Row(screen, 24).find("Press Any Key"), std::string::npos);
    // The title on row 3 stays while the error shows.
    EXPECT_NE(Row(screen, 3).find("320x200x256 Graphics to ANSI"), std::string::npos);
}

// The marks build up in check order: a VGA failure leaves none, a mouse failure only 16, a missing
// picture 16 and 17, a missing palette 16, 17 and 19.
INSTANTIATE_TEST_SUITE_P(
    Quilton, StartUpChecks,
    testing::Values(
        StartUpCase{"no_vga", "machine display=04", true, true, {}, "VGA Graphics Card not detected."},
        StartUpCase{
            "ega_without_1a", "machine display=none ega=colour", true, true, {}, "VGA Graphics Card not detected."},
        StartUpCase{"no_mouse", "machine mouse=off", true, true, {16}, "Mouse Driver not detected."},
        StartUpCase{"iret_mouse", "machine mouse=iret", true, true, {16}, "Mouse Driver not detected."},
        StartUpCase{"no_picture", "", false, true, {16, 17}, "QUILTON.SCR image not found. Use QUILCAP TSR to create."},
        StartUpCase{
            "no_palette", "", true, false, {16, 17, 19}, "QUILTON.PAL palette not found. Use QUILCAP TSR to create."}),
    [](const testing::TestParamInfo<StartUpCase>& param) { return param.param.name; });

// A picture file that is there but cannot be opened ends the start-up like
// a missing one, even with a script that would go on to the end.
struct UnreadableCase {
    const char* name;
    const char* file;
    bool folder;  // a folder by that name; otherwise a file nobody may read
    std::vector<int> markedRows;
    const char* message;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadablePicture : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadablePicture, EndsTheStartUpWithItsErrorAndKeepsTheEarlierOutput) {
    const UnreadableCase& c = GetParam();
    // The folder cases still run as root, since a folder cannot be opened as a file whatever the
    // user.
    if (!c.folder && ::geteuid() == 0) GTEST_SKIP() << "as root every file can be read, whatever its mode";
    ScratchFolder folder(std::string("unreadable_") + c.name);
    folder.AddSamplePicture();
    WriteFile(folder / "QUIL.ANS", "an earlier conversion");
    if (c.folder) {
        // The sample file is removed first so a folder of the same name can take its place.
        std::filesystem::remove(folder / c.file);
        std::filesystem::create_directory(folder / c.file);
    } else {
        // perms::none clears every mode bit, owner read included.
        std::filesystem::permissions(folder / c.file, std::filesystem::perms::none);
    }
    // At x 279 each bar's Next is pressed, then (80, 12) on the last bar; had the start-up gone
    // on, this script would have written a new QUIL.ANS.
    WriteFile(folder / "s.txt",
              "text screen.txt\nkey space\nclick 279 12\nclick 279 12\nclick 279 12\nclick 279 12\nclick 80 12\n");

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(std::string("ERROR: ") + c.message + " \r\n"), std::string::npos) << run.err;
    const auto screen = Lines(ReadFile(folder / "screen.txt"));
    for (int row : {16, 17, 19, 20}) {
        const bool marked = std::find(c.markedRows.begin(), c.markedRows.end(), row) != c.markedRows.end();
        EXPECT_EQ(HasCheckMark(Row(screen, row)), marked) << "row " << row << ": " << Row(screen, row);
    }
    EXPECT_EQ(Row(screen, 24).rfind(std::string("ERROR: ") + c.message, 0), 0u) << Row(screen, 24);
    // The earlier QUIL.ANS must survive the failed start-up.
    EXPECT_EQ(ReadFile(folder / "QUIL.ANS"), "an earlier conversion");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Quilton, UnreadablePicture,
    testing::Values(
        UnreadableCase{"picture_folder", "QUILTON.SCR", true, {16, 17},
                       "QUILTON.SCR image cannot be opened (a folder, or not readable)."},
        UnreadableCase{"palette_folder", "QUILTON.PAL", true, {16, 17, 19},
                       "QUILTON.PAL palette cannot be opened (a folder, or not readable)."},
        UnreadableCase{"picture_not_readable", "QUILTON.SCR", false, {16, 17},
                       "QUILTON.SCR image cannot be opened (a folder, or not readable)."}),
    // clang-format on
    [](const testing::TestParamInfo<UnreadableCase>& param) { return param.param.name; });

TEST(QuiltonStartUp, PassedChecksWaitForAKeyWithFourMarks) {
    ScratchFolder folder("startup_wait");
    folder.AddSamplePicture();
    WriteFile(folder / "s.txt", "text screen.txt\n");

    const ProcessResult run = RunQuilpc(folder.path(), "--headless --script s.txt QUILTON");

    // Status 3 is the run ending because the script ran out while input was awaited.
    EXPECT_EQ(run.status, 3) << "the script ends while the panel waits for its key";
    EXPECT_NE(run.err.find("script ended while waiting for input"), std::string::npos) << run.err;
    const auto screen = Lines(ReadFile(folder / "screen.txt"));
    // All four check lines are marked once every check has passed.
    for (int row : {16, 17, 19, 20}) EXPECT_TRUE(HasCheckMark(Row(screen, row))) << row;
    // The prompt shows only when the checks have passed, the other way round from the failure
    // cases.
    EXPECT_NE(Row(screen, 24).find("Press Any Key:"), std::string::npos);
}

}  // namespace
