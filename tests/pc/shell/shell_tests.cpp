// The command interpreter: TYPE, DIR, CD and the other internal commands,
// registered programs by name, the /C form and the C:\> prompt.

#include <algorithm>

#include "platform/pc/bios/video.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/shell/command_interpreter.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

class Shell : public DosTest {
protected:
    // The base fixture has already registered the interpreter; mode 03h is an 80x25 colour text
    // mode, whose cells the checks read back.
    Shell() {
        registerCommandInterpreter(pc::Dos::of(machine));
        pc::VideoCard::of(machine).setMode(0x03);
    }

    // Types a line at the prompt, key by key, without its Enter.
    void typeKeys(std::string_view text) {
        // Each character goes to the host as a one-character key name.
        for (char c : text) host.key(std::string(1, c));
    }
};

TEST_F(Shell, TypeShowsAnAnsiFileWithItsColours) {
    // Code 1;33;44 gives bright yellow on blue, attribute 0x1E (blue 1 shifted into the high
    // nibble, bright yellow 0x0E); the reset brings back 0x07, and 0x16 is drawn as a glyph, not
    // acted on.
    const std::string file = "\x1b[0m\x1b[2J\x1b[1;33;44mAB\x1b[0m\r\nC\x16" + std::string(600, '.');
    writeHostFile("quil.ans", file);
    EXPECT_EQ(pc::Dos::of(machine).runCommand("TYPE QUIL.ANS"), 0);
    EXPECT_EQ(host.output(1), file);  // unchanged, across more than one 512-byte read
    EXPECT_EQ(cellCharacter(0, 0), 'A');
    EXPECT_EQ(cellAttribute(0, 0), 0x1E);
    EXPECT_EQ(cellCharacter(1, 0), 'B');
    EXPECT_EQ(cellAttribute(1, 0), 0x1E);
    EXPECT_EQ(cellCharacter(0, 1), 'C');
    EXPECT_EQ(cellAttribute(0, 1), 0x07);
    EXPECT_EQ(cellCharacter(1, 1), 0x16);
}

TEST_F(Shell, TypeStopsAtTheFirstCtrlZ) {
    // The text spans two reads; the record behind the end-of-file mark is never shown.
    const std::string text = "\x1b[1;33mTitle\x1b[0m\r\n" + std::string(700, '.');
    // About 720 bytes come before the first Ctrl-Z, so the mark lies in the second 512-byte read,
    // and nothing after it is shown.
    writeHostFile("quil.ans", text + "\x1a" + "SAUCE00Quilt\x1a" + std::string(100, ' '));
    EXPECT_EQ(pc::Dos::of(machine).runCommand("TYPE QUIL.ANS"), 0);
    EXPECT_EQ(host.output(1), text);
}

TEST_F(Shell, CommandLinesAndTheirStatuses) {
    pc::Dos::of(machine).registerProgram("QUILT", [](Machine&, const ProgramContext&) { return 4; });
    struct Case {
        const char* line;
        int status;
        const char* output;
    };
    // All cases share one machine, so each one is judged only by the output it adds; only the .EXE
    // form of a registered name runs, and an unmapped drive fails before any path is looked at.
    const Case cases[] = {
        {"TYPE MISSING.TXT", 1, "File not found\r\n"},
        {"TYPE", 1, "Required parameter missing\r\n"},
        {"FROB", 1, "Bad command or file name\r\n"},
        {"quilt", 4, ""},
        {"QUILT.EXE", 4, ""},
        {"C:\\QUILT.EXE", 4, ""},
        {"C:\\QUILT.COM", 1, "Bad command or file name\r\n"},
        {"ver", 0, "\r\nDOS Version 5.00\r\n"},
        {"Q:", 1, "Invalid drive\r\n"},
        {"DIR Q:\\", 1, "Invalid drive\r\n"},
        {"dir q:", 1, "Invalid drive\r\n"},
        {"DIR Q:\\SUB\\*.TXT", 1, "Invalid drive\r\n"},
        {"CD NOWHERE", 1, "Invalid directory\r\n"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t before = host.output(1).size();
        EXPECT_EQ(pc::Dos::of(machine).runCommand(c.line), c.status);
        EXPECT_EQ(host.output(1).substr(before), c.output);
    }
}

TEST_F(Shell, AProgramGetsTheRestOfTheLineAsItsTail) {
    std::string tail;
    pc::Dos::of(machine).registerProgram("ECHO1", [&](Machine&, const ProgramContext& context) {
        tail = context.commandTail;
        return 0;
    });
    // Everything after the program name, both leading spaces included, becomes the tail.
    pc::Dos::of(machine).runCommand("echo1  Hello World");
    EXPECT_EQ(tail, "  Hello World");
}

TEST_F(Shell, DirListsTheFolderInDosStyle) {
    // A name that has no 8.3 form is left out of the listing, and "sub" is shown in upper case.
    writeHostFile("quil.ans", std::string(4123, 'x'));
    writeHostFile("a.txt", "abc");
    writeHostFile("not a dos name.txt", "");
    std::filesystem::create_directory(folder / "sub");
    EXPECT_EQ(pc::Dos::of(machine).runCommand("DIR"), 0);
    const std::string& listing = host.output(1);
    EXPECT_NE(listing.find(" Volume in drive C has no label\r\n Directory of C:\\\r\n\r\n"), std::string::npos);
    EXPECT_NE(listing.find("A        TXT         3 "), std::string::npos);
    EXPECT_NE(listing.find("QUIL     ANS     4,123 "), std::string::npos);
    EXPECT_NE(listing.find("SUB          <DIR>     "), std::string::npos);
    // The three counted are A.TXT, QUIL.ANS and SUB, and their bytes are 3 + 4,123 = 4,126.
    EXPECT_NE(listing.find("        3 file(s)          4,126 bytes\r\n"), std::string::npos);
    EXPECT_NE(listing.find(" bytes free\r\n"), std::string::npos);
    EXPECT_EQ(listing.find("NOT A"), std::string::npos);

    EXPECT_EQ(pc::Dos::of(machine).runCommand("DIR *.XYZ"), 1);
    // listing is a reference to the host's output, so it also holds what the second DIR printed.
    EXPECT_NE(listing.find("File not found\r\n"), std::string::npos);
}

TEST_F(Shell, CdChangesTheFolderProgramsWorkIn) {
    std::filesystem::create_directory(folder / "WORK");
    writeHostFile("WORK/QUILTON.SCR", "s");
    int found = -1;
    pc::Dos::of(machine).registerProgram("LOOKER", [&](Machine& m, const ProgramContext& context) {
        // LOOKER looks the name up with 43h relative to the current folder, which the cd before it
        // set.
        const FarPtr name = writeAsciz(m.memory(), FarPtr{context.codeSegment, 0}, "QUILTON.SCR");
        found = int21::getAttributes(m, name).ok() ? 1 : 0;
        return 0;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("cd work"), 0);
    pc::Dos::of(machine).runCommand("LOOKER");
    EXPECT_EQ(found, 1);
    pc::Dos::of(machine).runCommand("CD");
    EXPECT_NE(host.output(1).find("C:\\WORK\r\n"), std::string::npos);
    // From C:\WORK, two levels up would go above the root, so CD fails with status 1; CD.. needs
    // no space before the dots.
    EXPECT_EQ(pc::Dos::of(machine).runCommand("CD ..\\.."), 1);
    EXPECT_EQ(pc::Dos::of(machine).runCommand("CD.."), 0);
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), "C:\\");
}

TEST_F(Shell, ThePromptReadsLinesUntilExit) {
    // VEX with one backspace and R gives VER; the echo shows the erase as \b \b, and exit ends the
    // prompt with status 0.
    for (char c : std::string("VEX")) host.key(std::string(1, c));
    host.key("backspace").key("R").key("enter");
    for (char c : std::string("exit")) host.key(std::string(1, c));
    host.key("enter");
    EXPECT_EQ(pc::Dos::of(machine).runShell(), 0);
    EXPECT_EQ(host.output(1), "C:\\>VEX\b \bR\r\n\r\nDOS Version 5.00\r\n\r\nC:\\>exit\r\n");
    EXPECT_EQ(host.stepsLeft(), 0u);
}

TEST_F(Shell, ATypedLineHoldsAt127Characters) {
    std::string tail;
    pc::Dos::of(machine).registerProgram("ECHO1", [&](Machine&, const ProgramContext& context) {
        tail = context.commandTail;
        return 0;
    });
    // "ECHO1 " plus 121 x's is 127 characters, so y and z each ring the bell and are not kept; the
    // backspace removes one x, leaving a tail of a space, 120 x's and w.
    const std::string full = "ECHO1 " + std::string(121, 'x');  // 127 characters
    typeKeys(full + "yz");
    host.key("backspace").key("w").key("enter");
    typeKeys("exit");
    host.key("enter");
    EXPECT_EQ(pc::Dos::of(machine).runShell(), 0);
    EXPECT_EQ(tail, " " + std::string(120, 'x') + "w");
    EXPECT_EQ(host.output(1), "C:\\>" + full + "\a\a\b \bw\r\n\r\nC:\\>exit\r\n");
}

TEST_F(Shell, CdRefusesAFolderDeeperThanDosCanName) {
    // Eight levels of eight-letter names: the seventh ends 62 characters after "C:\", the eighth 71.
    std::filesystem::path deepest = folder;
    for (int level = 1; level <= 8; ++level) deepest /= "LEVEL00" + std::to_string(level);
    std::filesystem::create_directories(deepest);
    // Each CD runs at its own prompt; the eighth fails, both relative and absolute, so the folder
    // stays at the seventh level.
    for (int level = 1; level <= 8; ++level) {
        typeKeys("CD LEVEL00" + std::to_string(level));
        host.key("enter");
    }
    typeKeys("CD");
    host.key("enter");
    typeKeys("CD \\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006\\LEVEL007\\LEVEL008");
    host.key("enter");
    typeKeys("exit");
    host.key("enter");
    EXPECT_EQ(pc::Dos::of(machine).runShell(), 0);

    const std::string seventh = "C:\\LEVEL001\\LEVEL002\\LEVEL003\\LEVEL004\\LEVEL005\\LEVEL006\\LEVEL007";
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), seventh);
    const std::string& output = host.output(1);
    EXPECT_NE(output.find("C:\\>CD LEVEL001\r\n"), std::string::npos);
    EXPECT_NE(output.find(seventh + ">CD LEVEL008\r\nInvalid directory\r\n"), std::string::npos);
    EXPECT_NE(output.find(seventh + ">CD\r\n" + seventh + "\r\n"), std::string::npos);
    EXPECT_NE(output.find("LEVEL008\r\nInvalid directory\r\n\r\n" + seventh + ">exit"), std::string::npos);
    // Every prompt and CD answer names a whole folder within DOS's 63 characters, never a cut one.
    for (size_t at = output.find("C:\\"); at != std::string::npos; at = output.find("C:\\", at + 1)) {
        const std::string shown = output.substr(at, output.find_first_of(">\r", at) - at);
        SCOPED_TRACE(shown);
        EXPECT_LE(shown.size() - 3, 63u);
        if (shown.size() == 3) continue;
        EXPECT_NE(shown.back(), '\\');
        std::string relative = shown.substr(3);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::is_directory(folder / relative));
    }
}

TEST_F(Shell, RedirectionSendsACommandsOutputToAFileAndTakesItsInputFromOne) {
    writeHostFile("A.TXT", "abc");
    writeHostFile("KEPT.TXT", "kept");
    writeHostFile("RO.TXT", "read-only");
    // 43h marks RO.TXT read-only, so redirecting into it must fail and leave its content alone.
    ASSERT_TRUE(int21::setAttributes(machine, text("RO.TXT"), file_attribute::ReadOnly).ok());
    bool ran = false;
    pc::Dos::of(machine).registerProgram("APP", [&](Machine&, const ProgramContext&) {
        ran = true;
        return 0;
    });
    struct Case {
        const char* line;
        int status;
        const char* shown;  // on the console
        const char* file;
        const char* content;  // of the file afterwards; null: it does not exist
    };
    const Case cases[] = {
        {"TYPE A.TXT > OUT.TXT", 0, "", "OUT.TXT", "abc"},
        {"TYPE A.TXT >> KEPT.TXT", 0, "", "KEPT.TXT", "keptabc"},
        {"TYPE A.TXT>>NEW.TXT", 0, "", "NEW.TXT", "abc"},      // made when missing
        {">FIRST.TXT TYPE A.TXT", 0, "", "FIRST.TXT", "abc"},  // anywhere in the line
        {"TYPE A.TXT > ONE.TXT > TWO.TXT", 0, "", "TWO.TXT", "abc"},
        {"TYPE NONE.TXT > MSG.TXT", 1, "", "MSG.TXT", "File not found\r\n"},  // the command's own message
        {"TYPE A.TXT > NUL", 0, "", "NUL", nullptr},
        {"TYPE A.TXT > NOWHERE\\OUT.TXT", 1, "File creation error\r\n", "NOWHERE", nullptr},
        {"TYPE A.TXT > RO.TXT", 1, "File creation error\r\n", "RO.TXT", "read-only"},
        {"TYPE A.TXT >", 1, "Syntax error\r\n", "A.TXT", "abc"},
        {"APP < MISSING.TXT", 1, "File not found\r\n", "MISSING.TXT", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t before = host.output(1).size();
        EXPECT_EQ(pc::Dos::of(machine).runCommand(c.line), c.status);
        EXPECT_EQ(host.output(1).substr(before), c.shown);
        // A null content means the name must not exist on the host, which also checks that NUL is
        // not made as a file.
        if (c.content == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(folder / c.file));
        } else {
            EXPECT_EQ(readHostFile(c.file), c.content);
        }
    }
    EXPECT_FALSE(ran) << "a command whose input is missing does not run";
    EXPECT_FALSE(std::filesystem::exists(folder / "ONE.TXT")) << "only the last of a kind counts";
}

TEST_F(Shell, DirIntoAFileListsWhatDirShows) {
    writeHostFile("A.TXT", "abc");
    // LIST.TXT is created before DIR reads the folder, so it lists itself; with >> the second
    // listing follows the first unchanged.
    EXPECT_EQ(pc::Dos::of(machine).runCommand("DIR > LIST.TXT"), 0);
    EXPECT_EQ(host.output(1), "") << "nothing on the screen";
    const std::string listing = readHostFile("LIST.TXT");
    EXPECT_EQ(listing.find(" Volume in drive C has no label\r\n Directory of C:\\\r\n\r\n"), 0u);
    EXPECT_NE(listing.find("A        TXT         3 "), std::string::npos);
    EXPECT_NE(listing.find("LIST     TXT "), std::string::npos) << "made before DIR looks, as DOS does";
    EXPECT_EQ(pc::Dos::of(machine).runCommand("DIR >> LIST.TXT"), 0);
    const std::string twice = readHostFile("LIST.TXT");
    EXPECT_EQ(twice.substr(0, listing.size()), listing);
    EXPECT_NE(twice.find(" Volume in drive C", listing.size()), std::string::npos);
}

TEST_F(Shell, AProgramsMessagesGoIntoTheFileAndItsErrorsToTheScreen) {
    pc::Dos::of(machine).registerProgram("TALK", [](Machine& m, const ProgramContext& context) {
        // 09h writes up to the '$', and 02h writes one character; with handle 1 redirected all
        // three go to OUT.TXT, while what handle 2 writes lands in output(2).
        const FarPtr text = writeAsciz(m.memory(), FarPtr{context.codeSegment, 0}, "handle$");
        int21::writeFile(m, 1, text, 6);
        int21::writeString(m, text);  // 09h
        int21::writeCharacter(m, '!');
        int21::writeFile(m, 2, text, 6);
        return 0;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("TALK > OUT.TXT"), 0);
    EXPECT_EQ(readHostFile("OUT.TXT"), "handlehandle!");
    EXPECT_EQ(host.output(1), "");
    EXPECT_EQ(host.output(2), "handle");
    pc::Dos::of(machine).runCommand("VER");
    EXPECT_EQ(host.output(1), "\r\nDOS Version 5.00\r\n") << "the interpreter's own output is the screen again";
}

TEST_F(Shell, AProgramReadsItsKeysFromTheFileAndFindsCtrlZAtItsEnd) {
    // 07h takes x with no echo and 01h takes y with an echo; each 0Ah call stores one line without
    // its line break; at end of file 0Bh still reports a key, which reads as Ctrl-Z.
    writeHostFile("IN.TXT", "xyfirst line\r\nsecond\n");
    std::string got;
    pc::Dos::of(machine).registerProgram("KEYS", [&](Machine& m, const ProgramContext& context) {
        got += char(int21::readKeyNoEcho(m));    // 07h
        got += char(int21::readKeyWithEcho(m));  // 01h
        const FarPtr line{context.codeSegment, 0};
        for (int i = 0; i < 2; ++i) {
            m.memory().write8(line, 40);
            int21::bufferedInput(m, line);
            // The line's count byte at offset 1 limits the read, because the buffer ends with CR,
            // not NUL.
            got += "[" + readAsciz(m.memory(), line + 2, m.memory().read8(line + 1)) + "]";
        }
        got += int21::keyWaiting(m) ? "+" : "-";
        got += char(int21::readKeyNoEcho(m));
        return 0;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("KEYS < IN.TXT"), 0);
    EXPECT_EQ(got, "xy[first line][second]+\x1a");
    EXPECT_EQ(host.output(1), "yfirst line\rsecond\r") << "echoed as typed";
}

TEST_F(Shell, TheInterpreterReadsItsLinesFromAFileUntilItEnds) {
    std::filesystem::create_directory(folder / "SUB");
    writeHostFile("SUB/IN.TXT", "inside");
    writeHostFile("LINES.TXT", "CD SUB\r\nTYPE IN.TXT > ..\\OUT.TXT\r\n");
    // The interpreter reads its commands from the file and ends at its end with status 0; the CD
    // stays in force afterwards, so ..\OUT.TXT lands in the root.
    EXPECT_EQ(pc::Dos::of(machine).runCommand("COMMAND < LINES.TXT"), 0);
    EXPECT_EQ(readHostFile("OUT.TXT"), "inside");
    EXPECT_EQ(pc::Dos::of(machine).currentFolder(), "C:\\SUB");
}

}  // namespace
}  // namespace pc::testing
