// The split and join of the program's path, and the command words.
#include <gtest/gtest.h>

#include <string>

#include "capture/program_path.h"

namespace {

using namespace quilcap;

// Each path is split into drive, directory, name and extension, and joined back to the very same
// text, separators included. The capture path keeps the drive and directory and puts QUILTON and
// the given extension in place of the name.
TEST(ProgramPath, SplitsAndJoinsIntoTheTwoCapturePaths) {
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* scr;
    };
    const Case cases[] = {
        {"C:\\TOOLS\\QUILCAP.EXE", "C:", "\\TOOLS\\", "QUILCAP", ".EXE", "C:\\TOOLS\\QUILTON.SCR"},
        {"C:\\QUILCAP.EXE", "C:", "\\", "QUILCAP", ".EXE", "C:\\QUILTON.SCR"},
        {"C:QUILCAP.EXE", "C:", "", "QUILCAP", ".EXE", "C:QUILTON.SCR"},
        {"D:/ART/GRAB/QUILCAP", "D:", "/ART/GRAB/", "QUILCAP", "", "D:/ART/GRAB/QUILTON.SCR"},
        {"\\V1.2\\QUILCAP", "", "\\V1.2\\", "QUILCAP", "", "\\V1.2\\QUILTON.SCR"},  // a dot in a folder is no extension
        {"", "", "", "", "", "QUILTON.SCR"},  // DOS before 3.0: no path, the current folder of the moment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
        // Joining must reproduce the input character for character, so splitting never normalises
        // slashes or case.
        EXPECT_EQ(JoinPath(parts), c.path);
        EXPECT_EQ(CapturePath(c.path, ".SCR"), c.scr);
    }
    EXPECT_EQ(JoinPath({"C:", "\\TOOLS", "QUILTON", ".PAL"}), "C:\\TOOLS\\QUILTON.PAL")
        << "a backslash goes after the folder";
}

// A path that fits is returned as it is. A path whose directory part or whole length is too long
// gives an empty string, the same as having no path at all. In the last case, 3 + 74 + 4 makes 81
// characters.
TEST(ProgramPath, APathThatDoesNotFitCountsAsNone) {
    const std::string folder = "C:\\" + std::string(60, 'A') + "\\";
    EXPECT_EQ(FittedProgramPath(folder + "Q.EXE"), folder + "Q.EXE") << "68 characters fit";
    EXPECT_EQ(FittedProgramPath(std::string("C:\\") + std::string(66, 'B') + "\\Q.EXE"), "") << "a directory of 67";
    EXPECT_EQ(FittedProgramPath(std::string("C:\\") + std::string(74, 'B') + ".EXE"), "") << "81 characters";
}

// Only ASCII letters are folded to upper case, and the whole argument must match. A prefix or a
// longer word fails.
TEST(CommandWords, FoldOnlyTheLettersAndMatchTheWholeArgument) {
    EXPECT_TRUE(CommandWordEquals("quit", "QUIT"));
    EXPECT_TRUE(CommandWordEquals("Quit", "QUIT"));
    EXPECT_TRUE(CommandWordEquals("rEsTaRt", "RESTART"));
    EXPECT_FALSE(CommandWordEquals("QUITS", "QUIT"));
    EXPECT_FALSE(CommandWordEquals("QUI", "QUIT"));
    // The byte 0xC9 is not folded, so the word differs from QUIT.
    EXPECT_FALSE(CommandWordEquals("QU\xC9T", "QUIT")) << "bytes above 127 are not letters";
}

}  // namespace
