// Files through DOS handles on a drive mapped to a host folder: the folder's
// confinement, name resolution, and the handle functions with their errors.

#include <filesystem>

#include "tests/pc/dos_fixture.h"

namespace pc::testing {
namespace {

namespace fs = std::filesystem;

class DosFiles : public DosTest {
protected:
    // The second temporary folder lies outside the mapped drive and holds the one file that no DOS
    // path in these tests may reach.
    DosFiles() : outside(makeTemporaryFolder()) {
        writeHostFile("inside.txt", "in");
        fs::create_directory(folder / "SUB");
        std::ofstream(outside / "secret.txt") << "secret";
        // Both links sit inside the mapped folder but point outside it: one at a file and one at
        // the whole outside folder.
        fs::create_symlink(outside / "secret.txt", folder / "LINK.TXT");
        fs::create_symlink(outside, folder / "LINKDIR");
    }
    // The error_code overload of remove_all keeps a failed cleanup from throwing out of the
    // destructor; the base destructor clears the mapped folder, links included.
    ~DosFiles() override {
        std::error_code ignored;
        fs::remove_all(outside, ignored);
    }

    fs::path outside;
};

struct OpenCase {
    const char* path;
    uint16_t error;  // 0: opens
};

TEST_F(DosFiles, PathsNeverLeaveTheMappedFolder) {
    // Declared before the case table because the table keeps only its c_str pointer, which must
    // stay valid for the whole loop.
    const std::string hostPath = (outside / "secret.txt").string();
    const OpenCase cases[] = {
        {"INSIDE.TXT", 0},
        {"c:\\inside.txt", 0},
        {"SUB\\..\\INSIDE.TXT", 0},
        {"..\\SECRET.TXT", 3},                // above the root
        {"C:\\..\\SECRET.TXT", 3},
        {"SUB\\..\\..\\SECRET.TXT", 3},
        {"D:\\INSIDE.TXT", 3},                // a drive that is not mapped
        {"LINK.TXT", 2},                      // a link to a file outside
        {"LINKDIR\\SECRET.TXT", 3},           // a link to a folder outside
        {hostPath.c_str(), 3},                // an absolute host path
        {"NOSUCH.TXT", 2},
        {"NOSUCH\\INSIDE.TXT", 3},
    };
    // 3Dh with AL=0 opens for reading; a failure sets carry and puts the DOS error code in AX,
    // where 2 means the file is missing and 3 means the path cannot be followed.
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.path);
        const Registers r = dosWithPath(0x3D00, c.path);
        EXPECT_EQ(r.carry(), c.error != 0);
        if (c.error != 0) {
            EXPECT_EQ(r.ax, c.error);
        }
        // Each successful open is closed, so handles from one case never fill the table for the
        // next.
        if (!r.carry()) {
            Registers close;
            close.ax = 0x3E00;
            close.bx = r.ax;
            dos(close);
        }
    }
}

TEST_F(DosFiles, CreatingThroughALinkOfTheSameNameLeavesTheOutsideFileAlone) {
    // Creating a file through the name of a link is refused with error 5; the outside file must
    // still hold its single word, which is all that >> reads back.
    const Registers r = dosWithPath(0x3C00, "LINK.TXT");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 5);
    std::ifstream in(outside / "secret.txt");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "secret");
}

TEST_F(DosFiles, NamesResolveInAnyLetterCaseAndNewFilesAreUpperCase) {
    writeHostFile("quilton.scr", "picture");
    // 43h gets attributes; a host file named in lower case must be found by its upper-case DOS
    // name.
    const Registers exists = dosWithPath(0x4300, "QUILTON.SCR");
    EXPECT_FALSE(exists.carry());

    Registers created = dosWithPath(0x3C00, "new.ans");
    ASSERT_FALSE(created.carry());
    EXPECT_TRUE(fs::exists(folder / "NEW.ANS"));
    EXPECT_FALSE(fs::exists(folder / "new.ans"));
    // A long name is cut to 8.3, as DOS does.
    ASSERT_FALSE(dosWithPath(0x3C00, "longfilename.text").carry());
    EXPECT_TRUE(fs::exists(folder / "LONGFILE.TEX"));
}

TEST_F(DosFiles, WriteSeekReadAndTruncateThroughAHandle) {
    // The handle from 3Ch arrives in AX; carry is not checked, so a failed create shows up only as
    // later mismatches.
    const uint16_t handle = dosWithPath(0x3C00, "DATA.BIN").ax;
    EXPECT_EQ(writeHandle(handle, "hello world").ax, 11);

    Registers seek;
    seek.ax = 0x4200;
    seek.bx = handle;
    seek.dx = 6;
    // seek now holds the registers that came back, so AX and the CX:DX position are set again
    // below, while BX is expected to still hold the handle.
    seek = dos(seek);
    EXPECT_EQ(seek.ax, 6);

    Registers read;
    read.ax = 0x3F00;
    read.bx = handle;
    read.cx = 100;
    read.ds = scratch.segment;
    read.dx = 0x400;
    read = dos(read);
    // From position 6 of "hello world", a 100-byte request returns only the 5 bytes that are left.
    EXPECT_EQ(read.ax, 5);
    EXPECT_EQ(readAsciz(machine.memory(), scratch + 0x400, 5), "world");

    seek.ax = 0x4200;
    seek.cx = 0;
    seek.dx = 5;
    dos(seek);
    EXPECT_EQ(writeHandle(handle, "").ax, 0);  // a write of nothing cuts the file there
    Registers close;
    close.ax = 0x3E00;
    close.bx = handle;
    EXPECT_FALSE(dos(close).carry());
    EXPECT_EQ(readHostFile("DATA.BIN"), "hello");
}

TEST_F(DosFiles, HandleErrors) {
    // Handle 9 was never opened, so the write fails with error 6.
    EXPECT_EQ(writeHandle(9, "x").ax, 6);  // never opened

    const uint16_t readOnly = dosWithPath(0x3D00, "INSIDE.TXT").ax;
    const Registers denied = writeHandle(readOnly, "x");
    EXPECT_TRUE(denied.carry());
    EXPECT_EQ(denied.ax, 5);

    EXPECT_EQ(dosWithPath(0x3D05, "INSIDE.TXT").ax, 12);  // no such access mode
    EXPECT_EQ(dosWithPath(0x3D00, "SUB").ax, 5);          // a folder is no file

    // Handles 0-2 and the one above are taken: 16 more fit in a table of 20.
    for (int i = 0; i < 16; ++i) ASSERT_FALSE(dosWithPath(0x3D00, "INSIDE.TXT").carry()) << i;
    const Registers full = dosWithPath(0x3D00, "INSIDE.TXT");
    EXPECT_TRUE(full.carry());
    EXPECT_EQ(full.ax, 4);
}

TEST_F(DosFiles, ConsoleHandlesReportADeviceAndFilesTheirDrive) {
    Registers info;
    info.ax = 0x4400;
    info.bx = 1;
    // 4400h returns the device information word in DX.
    info = dos(info);
    EXPECT_TRUE(info.dx & 0x80);  // a device
    EXPECT_TRUE(info.dx & 0x02);  // the console output

    info.ax = 0x4400;
    info.bx = dosWithPath(0x3D00, "INSIDE.TXT").ax;
    info = dos(info);
    EXPECT_FALSE(info.dx & 0x80);
    // Drives count from 0 for A, so C is 2 in the low six bits.
    EXPECT_EQ(info.dx & 0x3F, 2);  // C:
}

TEST_F(DosFiles, FindFirstAndNextWalkTheFolder) {
    // b.ans is written first, yet the loop must see A.ANS before B.ANS, so the order does not
    // follow creation.
    writeHostFile("b.ans", "12345");
    writeHostFile("a.ans", "1");
    Registers setDta;
    setDta.ax = 0x1A00;
    setDta.ds = scratch.segment;
    setDta.dx = 0x300;
    // Function 1Ah points the transfer area at scratch offset 0x300; 4Eh and 4Fh fill it with each
    // match, with the size at 0x1A and the name at 0x1E.
    dos(setDta);

    std::vector<std::string> found;
    Registers r = dosWithPath(0x4E00, "*.ANS");
    while (!r.carry()) {
        // Up to 13 bytes are read, which is room for an 8.3 name with its dot and terminator.
        found.push_back(readAsciz(machine.memory(), scratch + uint16_t(0x300 + 0x1E), 13));
        Registers next;
        next.ax = 0x4F00;
        r = dos(next);
    }
    // Once nothing more matches, carry is set with code 18, and the loop stops.
    EXPECT_EQ(r.ax, 18);
    EXPECT_EQ(found, (std::vector<std::string>{"A.ANS", "B.ANS"}));
    EXPECT_EQ(machine.memory().read16(scratch + uint16_t(0x300 + 0x1A)), 5);  // the last one's size
    EXPECT_EQ(dosWithPath(0x4E00, "*.XYZ").ax, 18);
    // A pattern in a missing folder gives 3, the path error, not 18.
    EXPECT_EQ(dosWithPath(0x4E00, "NOSUCH\\*.*").ax, 3);
}

TEST_F(DosFiles, CurrentDirectoryPerDrive) {
    // 3Bh accepts a lower-case name; after it, relative paths resolve from C:\SUB, and ".." climbs
    // back to the root.
    EXPECT_FALSE(dosWithPath(0x3B00, "sub").carry());
    writeHostFile("SUB/DEEP.TXT", "d");
    EXPECT_FALSE(dosWithPath(0x3D00, "DEEP.TXT").carry());
    EXPECT_FALSE(dosWithPath(0x3D00, "..\\INSIDE.TXT").carry());
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), "C:\\SUB");

    Registers where;
    where.ax = 0x4700;
    where.ds = scratch.segment;
    where.si = 0x500;
    // 47h writes the folder of the default drive (DL=0) at DS:SI, with neither the drive letter
    // nor the leading backslash.
    dos(where);
    EXPECT_EQ(readAsciz(machine.memory(), scratch + 0x500), "SUB");

    EXPECT_EQ(dosWithPath(0x3B00, "NOSUCH").ax, 3);
    // A path that names a file, not a folder, is refused like a missing one.
    EXPECT_EQ(dosWithPath(0x3B00, "INSIDE.TXT").ax, 3);
}

}  // namespace
}  // namespace pc::testing
