// Files through DOS handles on a drive mapped to a host folder: the folder's
// confinement, name resolution, and the handle functions with their errors.

#include <filesystem>

#include "platform/pc/calls/dos_error.h"
#include "platform/pc/calls/dta_view.h"
#include "platform/pc/calls/file_attributes.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh mapped folder holding INSIDE.TXT, a SUB folder with IN.TXT, links that
// point outside (LINK.TXT to a file, LINKDIR to a folder, UPLINK.TXT by a relative path) and links
// that stay inside (ABSLINK absolute, RELLINK relative, both to SUB).
class DosFiles : public DosTest {
protected:
    // The member outside is constructed before this body runs, so its folder already exists when
    // files and links are made in it.
    DosFiles() {
        writeHostFile("inside.txt", "in");
        fs::create_directory(folder / "SUB");
        // The temporary stream writes and closes at the end of the statement, so secret.txt is
        // complete before any link to it is made.
        std::ofstream(outside / "secret.txt") << "secret";
        fs::create_symlink(outside / "secret.txt", folder / "LINK.TXT");
        fs::create_symlink(outside, folder / "LINKDIR");
        // Links that stay inside are followed, absolute or relative.
        writeHostFile("SUB/IN.TXT", "in");
        fs::create_directory_symlink(folder / "SUB", folder / "ABSLINK");
        fs::create_directory_symlink("SUB", folder / "RELLINK");
        // A relative link target is resolved from the folder holding the link; this one climbs one
        // level above the mapped folder and then goes down by the outside folder's name.
        fs::create_symlink("../" + outside.path().filename().string() + "/secret.txt", folder / "UPLINK.TXT");
    }

    // A second folder that no drive maps; the tests check that its file is never reached or
    // changed.
    TemporaryFolder outside;
};

struct OpenCase {
    const char* path;
    uint16_t error;  // 0: opens
};

// Error 3 (path not found) comes where a folder part of the path cannot be resolved inside the
// drive; error 2 (file not found) comes where only the last part is missing or is a link leading
// out, so a link to an outside file looks like a missing file.
TEST_F(DosFiles, PathsNeverLeaveTheMappedFolder) {
    // The host path is built at run time so the table holds this host's real absolute path;
    // hostPath outlives cases, so its c_str stays valid.
    const std::string hostPath = (outside / "secret.txt").string();
    const OpenCase cases[] = {
        {"INSIDE.TXT", 0},
        {"c:\\inside.txt", 0},
        {"SUB\\..\\INSIDE.TXT", 0},
        {"..\\SECRET.TXT", 3},  // above the root
        {"C:\\..\\SECRET.TXT", 3},
        {"SUB\\..\\..\\SECRET.TXT", 3},
        {"D:\\INSIDE.TXT", 3},       // a drive that is not mapped
        {"LINK.TXT", 2},             // a link to a file outside
        {"LINKDIR\\SECRET.TXT", 3},  // a link to a folder outside
        {"UPLINK.TXT", 2},           // a relative link that climbs out
        {"ABSLINK\\IN.TXT", 0},      // links that stay inside are followed
        {"RELLINK\\IN.TXT", 0},
        {"RELLINK\\..\\INSIDE.TXT", 0},
        {hostPath.c_str(), 3},  // an absolute host path
        {"NOSUCH.TXT", 2},
        {"NOSUCH\\INSIDE.TXT", 3},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.path);
        const DosResult<uint16_t> opened = openFile(c.path);
        EXPECT_EQ(opened.error, c.error);
        // Each opened handle is closed again so handles do not pile up in the handle table across
        // the cases.
        if (opened.ok()) int21::closeFile(machine, opened.value);
    }
}

TEST_F(DosFiles, CreatingThroughALinkOfTheSameNameLeavesTheOutsideFileAlone) {
    // Creating truncates an existing file, so refusing with access denied is what keeps the link
    // target's content intact.
    EXPECT_EQ(createFile("LINK.TXT").error, dos_error::kAccessDenied);
    std::ifstream in(outside / "secret.txt");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "secret");
}

TEST_F(DosFiles, NamesResolveInAnyLetterCaseAndNewFilesAreUpperCase) {
    writeHostFile("quilton.scr", "picture");
    EXPECT_TRUE(int21::getAttributes(machine, text("QUILTON.SCR")).ok());

    ASSERT_TRUE(createFile("new.ans").ok());
    EXPECT_TRUE(fs::exists(folder / "NEW.ANS"));
    EXPECT_FALSE(fs::exists(folder / "new.ans"));
    // A long name is cut to 8.3, as DOS does.
    ASSERT_TRUE(createFile("longfilename.text").ok());
    EXPECT_TRUE(fs::exists(folder / "LONGFILE.TEX"));
}

TEST_F(DosFiles, WriteSeekReadAndTruncateThroughAHandle) {
    const uint16_t handle = createFile("DATA.BIN").value;
    // "hello world" is 11 bytes, all reported written.
    EXPECT_EQ(writeHandle(handle, "hello world").value, 11);

    // Offset 6 is the start of "world".
    EXPECT_EQ(int21::seek(machine, handle, 6, int21::SeekFrom::Start).value, 6u);

    const FarPtr buffer = scratch + 0x400;
    // Asking for 100 bytes returns only the 5 left between offset 6 and the end at 11.
    EXPECT_EQ(int21::readFile(machine, handle, buffer, 100).value, 5);
    EXPECT_EQ(readAsciz(machine.memory(), buffer, 5), "world");

    // Offset 5 lies just past "hello", where the cut will happen.
    int21::seek(machine, handle, 5, int21::SeekFrom::Start);
    const DosResult<uint16_t> cut = writeHandle(handle, "");  // a write of nothing cuts the file there
    EXPECT_TRUE(cut.ok());
    EXPECT_EQ(cut.value, 0);
    EXPECT_TRUE(int21::closeFile(machine, handle).ok());
    // After close the host file holds only "hello": the space and "world" past offset 5 are gone.
    EXPECT_EQ(readHostFile("DATA.BIN"), "hello");
}

TEST_F(DosFiles, HandleErrors) {
    EXPECT_EQ(writeHandle(9, "x").error, dos_error::kInvalidHandle);  // never opened

    // Opened with the default access, which the refused write below shows to be read-only.
    const uint16_t readOnly = openFile("INSIDE.TXT").value;
    EXPECT_EQ(writeHandle(readOnly, "x").error, dos_error::kAccessDenied);

    EXPECT_EQ(openFile("INSIDE.TXT", uint8_t(5)).error, dos_error::kInvalidAccess);  // no such access mode
    EXPECT_EQ(openFile("SUB").error, dos_error::kAccessDenied);                      // a folder is no file

    // Handles 0-2 and the one above are taken: 16 more fit in a table of 20.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(openFile("INSIDE.TXT").ok()) << i;
    // This seventeenth open finds no free entry.
    EXPECT_EQ(openFile("INSIDE.TXT").error, dos_error::kTooManyHandles);
}

TEST_F(DosFiles, DuplicatedHandlesShareTheFileAndItsPosition) {
    const uint16_t file = createFile("DUP.TXT").value;
    const DosResult<uint16_t> copy = int21::duplicateHandle(machine, file);  // 45h
    ASSERT_TRUE(copy.ok());
    EXPECT_NE(copy.value, file);
    // Both handles advance one shared position, so "cd" lands after "ab" rather than over it.
    writeHandle(file, "ab");
    writeHandle(copy.value, "cd");
    ASSERT_TRUE(int21::forceDuplicateHandle(machine, file, 1).ok());  // 46h: standard output is the file now
    // Handle 1 now writes at the shared position 4, into the file instead of the console.
    writeHandle(1, "e");
    // The file stays open through the copy and handle 1, so the next write still lands.
    EXPECT_TRUE(int21::closeFile(machine, file).ok());
    writeHandle(copy.value, "f");
    EXPECT_TRUE(int21::closeFile(machine, copy.value).ok());
    // "abcdef" in that order shows that all three handles moved one position.
    EXPECT_EQ(readHostFile("DUP.TXT"), "abcdef") << "open while one handle is";
    // Nothing reached the console, since handle 1 was redirected before its write.
    EXPECT_EQ(host.output(1), "");

    EXPECT_EQ(int21::duplicateHandle(machine, 9).error, dos_error::kInvalidHandle);
    EXPECT_EQ(int21::forceDuplicateHandle(machine, 9, 1).error, dos_error::kInvalidHandle);
    // 200 lies beyond the 20-entry handle table, so it cannot be a target.
    EXPECT_EQ(int21::forceDuplicateHandle(machine, 0, 200).error, dos_error::kInvalidHandle);
}

TEST_F(DosFiles, ConsoleHandlesReportADeviceAndFilesTheirDrive) {
    const uint16_t console = int21::deviceInformation(machine, 1).value;
    EXPECT_TRUE(console & 0x80);  // a device
    EXPECT_TRUE(console & 0x02);  // the console output

    const uint16_t file = int21::deviceInformation(machine, openFile("INSIDE.TXT").value).value;
    EXPECT_FALSE(file & 0x80);
    // The low six bits hold the drive number counted from 0 for A:, so 2 is C:.
    EXPECT_EQ(file & 0x3F, 2);  // C:
}

TEST_F(DosFiles, FindFirstAndNextWalkTheFolder) {
    // b.ans is written before a.ans and both in lower case, yet the search reports upper-case
    // names with A.ANS first.
    writeHostFile("b.ans", "12345");
    writeHostFile("a.ans", "1");
    const DtaView dta(machine.memory(), scratch + 0x300);
    // The search writes each match, name and size, into the DTA set here.
    int21::setDta(machine, dta.address());

    std::vector<std::string> found;
    // Attribute 0 asks for plain files; INSIDE.TXT does not match the pattern.
    DosStatus search = int21::findFirst(machine, text("*.ANS"), 0);
    while (search.ok()) {
        found.push_back(dta.name());
        search = int21::findNext(machine);
    }
    EXPECT_EQ(search.error, dos_error::kNoMoreFiles);
    EXPECT_EQ(found, (std::vector<std::string>{"A.ANS", "B.ANS"}));
    // The failing findNext leaves the DTA holding B.ANS, whose 5 bytes are read here.
    EXPECT_EQ(dta.size(), 5u);  // the last one's size
    EXPECT_EQ(int21::findFirst(machine, text("*.XYZ"), 0).error, dos_error::kNoMoreFiles);
    // A missing folder in the pattern gives path not found rather than no more files.
    EXPECT_EQ(int21::findFirst(machine, text("NOSUCH\\*.*"), 0).error, dos_error::kPathNotFound);
}

TEST_F(DosFiles, CurrentDirectoryPerDrive) {
    // The lower-case name resolves to SUB, and the drive's current folder moves there.
    EXPECT_TRUE(int21::changeDirectory(machine, text("sub")).ok());
    // Written after the change, so the open below finds it only by resolving from C:\SUB.
    writeHostFile("SUB/DEEP.TXT", "d");
    EXPECT_TRUE(openFile("DEEP.TXT").ok());
    // ".." from SUB leads back to the root.
    EXPECT_TRUE(openFile("..\\INSIDE.TXT").ok());
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), "C:\\SUB");

    // Drive 0 means the default drive; the path comes back without drive letter or leading
    // backslash.
    EXPECT_EQ(int21::currentDirectory(machine, 0, scratch + 0x500).value, "SUB");

    EXPECT_EQ(int21::changeDirectory(machine, text("NOSUCH")).error, dos_error::kPathNotFound);
    // A file is no folder to change into, so it fails as a missing path.
    EXPECT_EQ(int21::changeDirectory(machine, text("INSIDE.TXT")).error, dos_error::kPathNotFound);
}

TEST_F(DosFiles, ACurrentDirectoryLongerThanDosKeepsIsRefused) {
    // Seven levels of 8-letter names make 62 characters; an eighth would make 71.
    std::vector<std::string> levels;
    // Eight names, LEVEL000 to LEVEL007, each 8 letters.
    for (char level = '0'; level < '8'; ++level) levels.push_back(std::string("LEVEL00") + level);
    std::string seven;
    // Joins the first seven with backslashes and no leading one, as the current folder is kept.
    for (size_t i = 0; i < 7; ++i) seven += (i == 0 ? "" : "\\") + levels[i];
    fs::path deepest = folder;
    for (const std::string& level : levels) deepest /= level;
    // All eight levels exist on the host, so a refusal can only come from the length.
    fs::create_directories(deepest);

    EXPECT_TRUE(int21::changeDirectory(machine, text("\\" + seven)).ok());
    // Relative to the seven levels this would make 71 characters, so it is refused even though the
    // folder exists.
    EXPECT_EQ(int21::changeDirectory(machine, text("LEVEL007")).error, dos_error::kPathNotFound);
    EXPECT_EQ(int21::changeDirectory(machine, text("\\" + seven + "\\LEVEL007")).error, dos_error::kPathNotFound);
    // The refused changes left the current folder where the first change put it.
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), "C:\\" + seven);
    // What lies deeper is still reached by a path.
    std::ofstream(deepest / "DEEP.TXT") << "d";
    // The length limit applies to the current folder only, not to a path opened from it.
    EXPECT_TRUE(openFile("LEVEL007\\DEEP.TXT").ok());
}

TEST_F(DosFiles, DeviceNamesOpenDevicesInAnyFolderNeverHostFiles) {
    // A host file named NUL exists, so the device must win over it.
    writeHostFile("NUL", "host bytes");
    // A device name is still a device with an extension or inside any folder, SUB included.
    for (const char* name : {"NUL", "nul.txt", "SUB\\NUL", "C:\\SUB\\AUX", "PRN", "CLOCK$", "CON"}) {
        SCOPED_TRACE(name);
        const DosResult<uint16_t> created = createFile(name);
        ASSERT_TRUE(created.ok());
        EXPECT_EQ(int21::deviceInformation(machine, created.value).value & 0x80, 0x80);  // a device
        // CON is left out of the write and read checks here and checked as the console below.
        if (std::string_view(name) != "CON") {
            // The device takes all 9 bytes of "swallowed".
            EXPECT_EQ(writeHandle(created.value, "swallowed").value, 9);
            // Reading gives 0 bytes at once.
            EXPECT_EQ(int21::readFile(machine, created.value, scratch + 0x400, 10).value, 0);
        }
        int21::closeFile(machine, created.value);
    }
    // Neither the host file NUL nor any host file for the other names was written or created.
    EXPECT_EQ(readHostFile("NUL"), "host bytes");
    EXPECT_FALSE(fs::exists(folder / "SUB" / "NUL"));
    EXPECT_FALSE(fs::exists(folder / "PRN"));
    EXPECT_FALSE(fs::exists(folder / "CLOCK$"));

    // CON is the console: what is written to it shows on the screen.
    const DosResult<uint16_t> console = openFile("CON", int21::Access::Write);
    ASSERT_TRUE(console.ok());
    writeHandle(console.value, "on screen");
    // The text shows at the start of the screen's first row.
    EXPECT_EQ(screenRow(0).substr(0, 9), "on screen");
    // NUL names the device, not the host file, so there is nothing to delete and the host file
    // stays.
    EXPECT_EQ(int21::deleteFile(machine, text("NUL")).error, dos_error::kFileNotFound);
    EXPECT_EQ(readHostFile("NUL"), "host bytes");
}

struct RenameCase {
    const char* from;
    const char* to;
    uint16_t error;  // 0: renamed
};

TEST_F(DosFiles, RenameGivesAFreeNameOnTheSameDriveOnly) {
    const TemporaryFolder other;
    // A second drive with its own empty folder, so a rename across drives can be tried.
    pc::Dos::of(machine).mapDrive('D', other);
    writeHostFile("TAKEN.TXT", "taken");
    // The cases run in order and only the last succeeds, so every earlier case still finds
    // INSIDE.TXT in place.
    const RenameCase cases[] = {
        {"INSIDE.TXT", "TAKEN.TXT", dos_error::kAccessDenied},  // never over an existing file
        {"NOSUCH.TXT", "ANY.TXT", dos_error::kFileNotFound},
        {"LINK.TXT", "ANY.TXT", dos_error::kFileNotFound},  // a link out is no file of the drive
        {"INSIDE.TXT", "D:\\INSIDE.TXT", dos_error::kNotSameDevice},
        {"INSIDE.TXT", "NUL", dos_error::kAccessDenied},
        {"SUB", "FOLDER", dos_error::kAccessDenied},
        {"INSIDE.TXT", "NOSUCH\\X.TXT", dos_error::kPathNotFound},
        {"inside.txt", "sub\\moved.txt", 0},  // into a folder of the same drive, in DOS's upper case
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(int21::renameFile(machine, text(c.from), text(c.to, 0x100)).error, c.error);
    }
    // After the one successful rename, the source is gone, the target name is upper case,
    // TAKEN.TXT is unchanged and drive D: got nothing.
    EXPECT_FALSE(fs::exists(folder / "inside.txt"));
    EXPECT_EQ(readHostFile("SUB/MOVED.TXT"), "in");
    EXPECT_EQ(readHostFile("TAKEN.TXT"), "taken");
    EXPECT_TRUE(fs::is_empty(other.path()));
}

// Whoever runs the PC, root included, whom the host would let write.
TEST_F(DosFiles, AReadOnlyFileIsNeitherEmptiedWrittenNorDeleted) {
    ASSERT_TRUE(int21::setAttributes(machine, text("INSIDE.TXT"), file_attribute::ReadOnly).ok());
    // Captureless lambdas convert to the function pointer here, and returning DosStatus lets
    // results of different typed calls share one table.
    struct Case {
        const char* call;
        DosStatus (*run)(Machine&, FarPtr);
    };
    const Case cases[] = {
        {"create", [](Machine& m, FarPtr name) -> DosStatus { return int21::createFile(m, name); }},
        {"open to write",
         [](Machine& m, FarPtr name) -> DosStatus { return int21::openFile(m, name, int21::Access::Write); }},
        {"open to read and write",
         [](Machine& m, FarPtr name) -> DosStatus { return int21::openFile(m, name, int21::Access::ReadWrite); }},
        {"delete", [](Machine& m, FarPtr name) { return int21::deleteFile(m, name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(machine, text("INSIDE.TXT")).error, dos_error::kAccessDenied);
        // The host file keeps its lower-case name, and after each refused call its content is
        // still "in".
        EXPECT_EQ(readHostFile("inside.txt"), "in");
    }
    EXPECT_TRUE(openFile("INSIDE.TXT").ok()) << "reading it is fine";
    // Clearing every attribute lifts the protection, so create and delete succeed again.
    ASSERT_TRUE(int21::setAttributes(machine, text("INSIDE.TXT"), 0).ok());
    EXPECT_TRUE(createFile("INSIDE.TXT").ok());
    EXPECT_TRUE(int21::deleteFile(machine, text("INSIDE.TXT")).ok());
}

TEST_F(DosFiles, InterleavedSearchesOfOneFolderEachSeeEveryEntry) {
    for (char c = 'A'; c <= 'E'; ++c) writeHostFile(std::string(1, c) + ".ANS", "x");
    const DtaView first(machine.memory(), scratch + 0x300);
    // Placed 0x40 bytes after the first DTA, more than the 43 bytes a search fills, so the two
    // never overlap.
    const DtaView second(machine.memory(), scratch + 0x340);
    std::string seenFirst, seenSecond;
    // findNext continues the search whose state is in the current DTA, so the DTA is switched
    // before every call.
    int21::setDta(machine, first.address());
    ASSERT_TRUE(int21::findFirst(machine, text("*.ANS"), 0).ok());
    seenFirst += first.name()[0];
    int21::setDta(machine, second.address());
    ASSERT_TRUE(int21::findFirst(machine, text("*.ANS"), 0).ok());  // takes a new listing of the folder
    seenSecond += second.name()[0];
    for (;;) {
        int21::setDta(machine, first.address());
        const bool moreFirst = int21::findNext(machine).ok();
        if (moreFirst) seenFirst += first.name()[0];
        int21::setDta(machine, second.address());
        const bool moreSecond = int21::findNext(machine).ok();
        if (moreSecond) seenSecond += second.name()[0];
        // Each side stops adding letters once its own search ends; the loop runs until both have
        // ended.
        if (!moreFirst && !moreSecond) break;
    }
    // Interleaving made neither search skip nor repeat an entry.
    EXPECT_EQ(seenFirst, "ABCDE");
    EXPECT_EQ(seenSecond, "ABCDE");
}

}  // namespace
}  // namespace pc::testing
