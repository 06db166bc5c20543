// QUILCAP's start: messages, command words, the two paths, and the capture
// action writing QUILTON.PAL and then QUILTON.SCR.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int10.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/dos/dos.h"
#include "tests/capture/quilcap_fixture.h"

namespace quiltest {
namespace {

using Word = quilcap::KernelState::Word;

constexpr char kInstalled[] =
    "QUILCAP.EXE TSR now INSTALLED!\r\n"
    "Press CTRL-T in 320x200x256 graphics mode to save QUILTON image.\r\n"
    "QUILCAP.EXE will create:\r\n C:\\QUILTON.SCR\r\n C:\\QUILTON.PAL\r\n";
constexpr char kAlreadyResident[] = "\r\nQUILCAP already RESIDENT!  Press CTRL-T in 320x200x256 mode.\r\n";
constexpr char kRemoved[] = "\r\nQUILCAP now REMOVED!\r\n";

// Vector 60h must point at offset 0 of the resident segment, and the copy records 60h as its
// request vector.
TEST_F(QuilcapTest, InstallsWithItsMessagesAndTheFolderOfItsOwnExecutable) {
    EXPECT_EQ(Run("QUILCAP"), 0);
    EXPECT_EQ(Output(), kInstalled);
    ASSERT_NE(ResidentSegment(), 0);
    EXPECT_EQ(machine_.vector(0x60), (pc::FarPtr{ResidentSegment(), 0})) << "the first free user vector";
    EXPECT_EQ(State().get(Word::RequestVector), 0x60);
}

// With >>, the already-resident text is appended after the install text, and nothing appears on
// the console.
TEST_F(QuilcapTest, ItsMessagesGoWhereStandardOutputIsRedirected) {
    EXPECT_EQ(Run("QUILCAP > OUT.TXT"), 0);
    EXPECT_NE(ResidentSegment(), 0);
    EXPECT_EQ(HostFile("OUT.TXT"), kInstalled);
    EXPECT_EQ(Run("QUILCAP >> OUT.TXT"), 0);
    EXPECT_EQ(HostFile("OUT.TXT"), std::string(kInstalled) + kAlreadyResident);
    EXPECT_EQ(Output(), "") << "nothing on the screen";
}

// With no copy resident, the word QUIT is not acted on, and the program installs as if it had no
// argument.
TEST_F(QuilcapTest, AStartWithAnArgumentButNoCopyResidentInstalls) {
    EXPECT_EQ(Run("QUILCAP QUIT"), 0);
    EXPECT_EQ(Output(), kInstalled);
    EXPECT_NE(ResidentSegment(), 0);
}

// The cases run in order on one machine, and a copy is reinstalled whenever the previous case
// removed it. WAIT sets HotKeyOff to 1, Restart clears it, and QUIT removes the copy. An unknown
// word, or no word at all, prints the already-resident text and changes nothing.
TEST_F(QuilcapTest, CommandWordsReachTheResidentCopy) {
    struct Case {
        const char* arguments;
        uint16_t hotKeyOffBefore;
        const char* output;
        bool resident;
        uint16_t hotKeyOffAfter;
    };
    const Case cases[] = {
        {"", 0, kAlreadyResident, true, 0}, {"QUITS", 0, kAlreadyResident, true, 0},  // sends nothing
        {"wait", 0, "", true, 1},           {"WAIT QUIT", 0, "", true, 1},            // only the first argument counts
        {"Restart", 1, "", true, 0},        {"quit", 0, kRemoved, false, 0},
        {"Quit", 0, kRemoved, false, 0},    {"QUIT", 0, kRemoved, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        if (ResidentSegment() == 0) {
            ASSERT_EQ(Run("QUILCAP"), 0);
        }
        // HotKeyOff is forced before each run, so what remains afterwards shows what the command
        // itself did.
        State().set(Word::HotKeyOff, c.hotKeyOffBefore);
        // Earlier output is discarded, so only this command's text is compared.
        Output();
        EXPECT_EQ(Run(std::string("QUILCAP ") + c.arguments), 0);
        EXPECT_EQ(Output(), c.output);
        ASSERT_EQ(ResidentSegment() != 0, c.resident);
        if (c.resident) {
            EXPECT_EQ(State().get(Word::HotKeyOff), c.hotKeyOffAfter);
        }
    }
}

TEST_F(QuilcapTest, ACaptureWritesThePaletteAndThenTheScreenAndPutsBothInPlace) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    // The spy in front of INT 21h records creates (3Ch), closes (3Eh), deletes (41h) and renames
    // (56h). It reads the name at DS:DX, and for a rename also the new name at ES:DI, then passes
    // every call on.
    std::vector<std::string> calls;  // creates, closes, deletes and renames, in order
    const pc::FarPtr dos = machine_.vector(0x21);
    machine_.setVector(0x21,
                       machine_.installNative(
                           {0x9E00, 0},
                           [&, dos](pc::Machine& m, pc::Registers& r) {
                               const std::string name = pc::readAsciz(m.memory(), {r.ds, r.dx});
                               if (r.ah() == 0x3C) calls.push_back("create " + name);
                               if (r.ah() == 0x3E) calls.push_back("close");
                               if (r.ah() == 0x41) calls.push_back("delete " + name);
                               if (r.ah() == 0x56)
                                   calls.push_back("rename " + name + " " + pc::readAsciz(m.memory(), {r.es, r.di}));
                               m.callHandler(dos, r);
                           },
                           "test DOS spy"));
    RunApp([](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        Idle(m);
    });
    EXPECT_EQ(captures_.size(), 1u);
    // Both temporary files are written and closed before the old QUILTON files are deleted and the
    // temporaries renamed into place, palette first each time. The earlier pair therefore stays
    // until both new files exist.
    EXPECT_EQ(calls, (std::vector<std::string>{"create C:\\QUILPAL.$$$", "close", "create C:\\QUILSCR.$$$", "close",
                                               "delete C:\\QUILTON.PAL", "delete C:\\QUILTON.SCR",
                                               "rename C:\\QUILPAL.$$$ C:\\QUILTON.PAL",
                                               "rename C:\\QUILSCR.$$$ C:\\QUILTON.SCR"}));
    EXPECT_EQ(HostFile("QUILTON.PAL"), ExpectedPalette(1));
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(1));
}

// The second capture's files replace the first's, since the final names are the same.
TEST_F(QuilcapTest, TwoCapturesLeaveTheSecond) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    RunApp([](pc::Machine& m) {
        ShowPicture(m, 1);
        Press(m);
        Idle(m);
        ShowPicture(m, 2);
        Press(m);
        Idle(m);
    });
    EXPECT_EQ(captures_.size(), 2u);
    EXPECT_EQ(HostFile("QUILTON.PAL"), ExpectedPalette(2));
    EXPECT_EQ(HostFile("QUILTON.SCR"), ExpectedScreen(2));
}

// Mode 03h, and mode 13h set with the keep-memory bit so that it reports 93h, must both use up the
// Ctrl-T. The capture starts and CapturePending returns to 0, but neither file is written.
TEST_F(QuilcapTest, OnlyMode13hIsCaptured) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    struct Case {
        const char* name;
        uint8_t mode;
    };
    for (const Case c : {Case{"text mode", 0x03}, Case{"13h set keeping memory reports 93h", 0x93}}) {
        SCOPED_TRACE(c.name);
        RunApp([&](pc::Machine& m) {
            ShowPicture(m, 1);
            pc::int10::setMode(m, c.mode);
            Press(m);
            Idle(m);
        });
        EXPECT_EQ(captures_.size(), 1u) << "the hot key is used up";
        EXPECT_EQ(State().get(Word::CapturePending), 0);
        EXPECT_FALSE(HostFileExists("QUILTON.PAL"));
        EXPECT_FALSE(HostFileExists("QUILTON.SCR"));
        // The list is cleared so that each case counts only its own capture.
        captures_.clear();
    }
}

// Each case spoils one step of writing. Afterwards, both earlier files must be intact, or still be
// the folder the case put in their place.
TEST_F(QuilcapTest, ACaptureWritesBothFilesOrNeither) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    const fs::path folder = folder_.path();
    // readOnly takes away owner write permission, and aFolder replaces the file with an empty
    // directory. Both run only when a case arranges them.
    auto readOnly = [folder](const char* name) {
        return [folder, name] { fs::permissions(folder / name, fs::perms::owner_write, fs::perm_options::remove); };
    };
    auto aFolder = [folder](const char* name) {
        return [folder, name] {
            fs::remove(folder / name);
            fs::create_directory(folder / name);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"QUILTON.PAL read-only", readOnly("QUILTON.PAL")},
        {"QUILTON.PAL a folder", aFolder("QUILTON.PAL")},
        {"QUILTON.SCR read-only", readOnly("QUILTON.SCR")},
        {"QUILTON.SCR a folder", aFolder("QUILTON.SCR")},
        {"the palette's temporary name taken by a folder", aFolder("QUILPAL.$$$")},
        {"the screen's temporary name taken by a folder", aFolder("QUILSCR.$$$")},
        // The critical-error handler lets the writes pass as done; the file's size tells.
        {"the drive stops answering while the screen is written",
         [this] {
             const pc::FarPtr dos = machine_.vector(0x21);
             machine_.setVector(0x21, machine_.installNative(
                                          {0x9E00, 0},
                                          [dos](pc::Machine& m, pc::Registers& r) {
                                              const bool screen =
                                                  r.ah() == 0x3C &&
                                                  pc::readAsciz(m.memory(), {r.ds, r.dx}).ends_with("QUILSCR.$$$");
                                              m.callHandler(dos, r);
                                              // The fault is set after the real create has
                                              // returned, so the temporary screen file exists but
                                              // what follows on the drive fails.
                                              if (screen) pc::Dos::of(m).setDriveFault('C', pc::DriveFault::NotReady);
                                          },
                                          "test failing drive"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied before each case, including directories left by the aFolder cases,
        // and the earlier pair is written again.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        WriteFile(folder / "QUILTON.PAL", "the earlier palette");
        WriteFile(folder / "QUILTON.SCR", "the earlier screen");
        // Vector 21h is saved before arranging, so the failing-drive spy is removed and the drive
        // fault cleared before the next case.
        const pc::FarPtr dos = machine_.vector(0x21);
        c.arrange();
        RunApp([](pc::Machine& m) {
            ShowPicture(m, 3);
            Press(m);
            Idle(m);
        });
        machine_.setVector(0x21, dos);
        pc::Dos::of(machine_).setDriveFault('C', pc::DriveFault::None);
        for (const char* name : {"QUILTON.PAL", "QUILTON.SCR"}) {
            if (fs::is_directory(folder / name)) continue;
            // Write permission is restored so the next case can empty the folder and rewrite the
            // earlier files.
            fs::permissions(folder / name, fs::perms::owner_write, fs::perm_options::add);
        }
        EXPECT_TRUE(fs::is_directory(folder / "QUILTON.PAL") || HostFile("QUILTON.PAL") == "the earlier palette");
        EXPECT_TRUE(fs::is_directory(folder / "QUILTON.SCR") || HostFile("QUILTON.SCR") == "the earlier screen");
    }
    // Every case, however its writing failed, still started exactly one capture.
    EXPECT_EQ(captures_.size(), std::size(cases));
}

// With the drive write-protected, the capture starts but writes no palette. The APP body goes on,
// and the INT 24h vector it sees afterwards is the one it had before.
TEST_F(QuilcapTest, AWriteProtectedDriveIsIgnoredAndTheProgramGoesOn) {
    ASSERT_EQ(Run("QUILCAP"), 0);
    pc::Dos::of(machine_).setDriveFault('C', pc::DriveFault::WriteProtected);
    pc::FarPtr criticalBefore, criticalAfter;
    RunApp([&](pc::Machine& m) {
        criticalBefore = pc::int21::getVector(m, 0x24);
        ShowPicture(m, 1);
        Press(m);
        Idle(m);
        criticalAfter = pc::int21::getVector(m, 0x24);
    });
    EXPECT_EQ(captures_.size(), 1u);
    EXPECT_FALSE(HostFileExists("QUILTON.PAL"));
    EXPECT_EQ(criticalAfter, criticalBefore);
}

// The machine reports DOS 2.11, so QUILCAP has no path to its own executable and names its
// captures without a folder.
class QuilcapOnOldDos : public QuilcapTest {
protected:
    QuilcapOnOldDos() : QuilcapTest(Settings()) {}
    static pc::MachineSettings Settings() {
        pc::MachineSettings settings;
        settings.dosMajor = 2;
        settings.dosMinor = 11;
        return settings;
    }
};

TEST_F(QuilcapOnOldDos, WithoutAProgramPathCapturesGoToTheCurrentFolderOfTheMoment) {
    EXPECT_EQ(Run("QUILCAP"), 0);
    EXPECT_NE(Output().find("will create:\r\n QUILTON.SCR\r\n QUILTON.PAL\r\n"), std::string::npos);
    fs::create_directory(folder_ / "SUB");
    // The current folder changes after installation. The capture goes to SUB, the folder that is
    // current when the capture writes, and nothing goes to the root.
    ASSERT_EQ(Run("CD SUB"), 0);
    RunApp([](pc::Machine& m) {
        ShowPicture(m, 4);
        Press(m);
        Idle(m);
    });
    EXPECT_EQ(HostFile("SUB/QUILTON.SCR"), ExpectedScreen(4));
    EXPECT_FALSE(HostFileExists("QUILTON.SCR"));
}

}  // namespace
}  // namespace quiltest
