// The C runtime over DOS: text and binary streams, the standard streams on
// the console, existence tests, system() and exit(), and conio on the text screen.

#include <functional>

#include "platform/pc/bios/video.h"
#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/crt/runtime.h"
#include "platform/pc/shell/command_interpreter.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

// Each test gets a DOS machine with the command interpreter registered, which system() and
// runCommand need. The video card is set to mode 03h, so console output and conio land in the
// 80x25 text screen that the cell and row helpers read.
class Crt : public DosTest {
protected:
    Crt() {
        registerCommandInterpreter(pc::Dos::of(machine));
        pc::VideoCard::of(machine).setMode(0x03);
    }

    // Runs `body` as the main of a program, so the runtime belongs to it.
    int runAsProgram(std::function<int(Runtime&)> body) {
        // The lambda captures body by reference. The program runs inside runProgram, whose result
        // is the status that body returned.
        pc::Dos::of(machine).registerProgram("CRTTEST", [&](Machine& m, const ProgramContext&) {
            // The Runtime is built inside the program's main, so it is created while this program
            // is the running DOS process.
            Runtime rt(m);
            return body(rt);
        });
        return pc::Dos::of(machine).runProgram("CRTTEST");
    }

    std::string readAll(Runtime& rt, const char* name, const char* mode) {
        Stream* in = rt.fopen(name, mode);
        EXPECT_NE(in, nullptr);
        std::string bytes;
        // Reads one byte at a time until fgetc gives Stream::kEof, so the string holds exactly
        // what the mode's line-end translation produced.
        for (int c = rt.fgetc(in); c != Stream::kEof; c = rt.fgetc(in)) bytes.push_back(char(c));
        rt.fclose(in);
        return bytes;
    }
};

// In "w" mode every LF becomes CR LF on disk, including the one fprintf writes, so three lines
// become 12 bytes. In "wb" mode the same four bytes are stored as given.
TEST_F(Crt, TextModeTranslatesLineEndsBinaryModeDoesNot) {
    runAsProgram([&](Runtime& rt) {
        Stream* text = rt.fopen("TEXT.TXT", "w");
        rt.fputs("a\nb\n", text);
        rt.fprintf(text, "%s=%d\n", "n", 42);
        rt.fclose(text);
        Stream* binary = rt.fopen("BINARY.BIN", "wb");
        rt.fputs("a\nb\n", binary);
        rt.fclose(binary);
        return 0;
    });
    EXPECT_EQ(readHostFile("TEXT.TXT"), "a\r\nb\r\nn=42\r\n");
    EXPECT_EQ(readHostFile("BINARY.BIN"), "a\nb\n");
}

TEST_F(Crt, TextModeReadsCrLfAsLfEvenAcrossTheBufferEdge) {
    writeHostFile("IN.TXT", "x\r\ny\r\rz");
    // The CR ends one 512-byte buffer and its LF starts the next.
    writeHostFile("EDGE.TXT", std::string(511, 'a') + "\r\nb");
    runAsProgram([&](Runtime& rt) {
        EXPECT_EQ(readAll(rt, "IN.TXT", "r"), "x\ny\r\rz");  // a CR alone stays
        // Binary mode hands back every CR, the paired one and the lone ones alike.
        EXPECT_EQ(readAll(rt, "IN.TXT", "rb"), "x\r\ny\r\rz");
        EXPECT_EQ(readAll(rt, "EDGE.TXT", "r"), std::string(511, 'a') + "\nb");
        return 0;
    });
}

// Three kinds of failure: a missing file opened for reading, a file in a folder that does not
// exist, and an unknown mode letter. The final check shows the bad mode was refused before any
// file was created.
TEST_F(Crt, OpenFailuresGiveNull) {
    runAsProgram([&](Runtime& rt) {
        EXPECT_EQ(rt.fopen("MISSING.TXT", "r"), nullptr);
        EXPECT_EQ(rt.fopen("NOSUCH\\NEW.TXT", "w"), nullptr);
        EXPECT_EQ(rt.fopen("NEW.TXT", "q"), nullptr);
        return 0;
    });
    EXPECT_FALSE(std::filesystem::exists(folder / "NEW.TXT"));
}

TEST_F(Crt, UpdateModeReadsBackWhatItWrote) {
    runAsProgram([&](Runtime& rt) {
        Stream* file = rt.fopen("CAP.PAL", "w+b");
        // "w+b" allows writing and then reading back. The bytes are i & 0x3F, so 0 to 63 repeats;
        // the byte at 700 is 700 - 640 = 60.
        for (int i = 0; i < 768; ++i) rt.fputc(i & 0x3F, file);
        EXPECT_EQ(rt.ftell(file), 768);
        // Origin 0 seeks from the start of the file.
        EXPECT_EQ(rt.fseek(file, 700, 0), 0);
        EXPECT_EQ(rt.fgetc(file), 700 & 0x3F);
        rt.fclose(file);
        return 0;
    });
    EXPECT_EQ(readHostFile("CAP.PAL").size(), 768u);
}

// Standard output holds text until a line end. "ab" stays buffered, and the LF in "c\nd" sends
// "abc" out as "abc\r\n" while "d" waits. Standard error writes each call at once.
TEST_F(Crt, StandardOutputFlushesAtLineEndsStandardErrorAtOnce) {
    runAsProgram([&](Runtime& rt) {
        rt.printf("ab");
        EXPECT_EQ(host.output(1), "");
        rt.printf("c\nd");
        EXPECT_EQ(host.output(1), "abc\r\n");
        rt.fputs("E\n", rt.standardError());
        EXPECT_EQ(host.output(2), "E\r\n");
        return 0;  // returning from main flushes "d"
    });
    EXPECT_EQ(host.output(1), "abc\r\nd");
    // On screen, stdout's CR LF moved the cursor to row 1 before "E" arrived. The CR LF after "E"
    // then put the later "d" on row 2.
    EXPECT_EQ(screenRow(1, 1), "E");
    EXPECT_EQ(screenRow(2, 1), "d");
}

TEST_F(Crt, ExitFlushesAndEndsWithTheStatus) {
    // exit never returns to the lambda, which is why it declares -> int and has no return. The
    // leading "\n" still goes out as "\r\n" along with the unterminated text exit flushes.
    EXPECT_EQ(runAsProgram([&](Runtime& rt) -> int {
                  rt.printf("\n            QUIL.ANS file created.");
                  rt.exit(0);
              }),
              0);
    EXPECT_EQ(host.output(1), "\r\n            QUIL.ANS file created.");
}

// The status given to exit reaches both the caller's runCommand result and the DOS return code.
TEST_F(Crt, ExitGivesTheStatusToWhoeverStartedTheProgram) {
    pc::Dos::of(machine).registerProgram("ENDER",
                                         [](Machine& m, const ProgramContext&) -> int { Runtime(m).exit(42); });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("ENDER"), 42);
    EXPECT_EQ(int21::returnCode(machine).status, 42);
}

TEST_F(Crt, GivingBackItsMemoryLeavesTheProgramOnlyItsOwnBlocks) {
    const FarPtr divideError = machine.vector(0x00);
    std::vector<uint16_t> ownedBefore, ownedAfter;  // the program's blocks besides its PSP's and environment's
    FarPtr divideErrorAfter;
    // Walks the memory control block chain from the first block until the block marked last. It
    // collects blocks owned by the current PSP, leaving out the PSP's own block and its
    // environment's.
    auto owned = [](Machine& m) {
        const uint16_t psp = int21::getPspAddress(m);
        const uint16_t environment = PspView(m.memory(), psp).environment();
        std::vector<uint16_t> blocks;
        for (McbView block(m.memory(), int21::firstMemoryBlock(m));; block = block.next()) {
            const uint16_t segment = block.blockSegment();
            if (block.owner() == psp && segment != psp && segment != environment) blocks.push_back(segment);
            if (block.isLast()) return blocks;
        }
    };
    runAsProgram([&](Runtime& rt) {
        rt.fputs("kept", rt.fopen("OPEN.TXT", "w"));
        rt.printf("said");
        ownedBefore = owned(machine);
        // After giving back both extra blocks, the open stream's contents and stdout's pending
        // text still reach the host, and vector 0 keeps the value it had before the program ran.
        rt.giveBackMemory();
        ownedAfter = owned(machine);
        divideErrorAfter = machine.vector(0x00);
        return 0;
    });
    EXPECT_EQ(ownedBefore.size(), 2u) << "its own block and a stream's buffer";
    EXPECT_TRUE(ownedAfter.empty());
    EXPECT_EQ(divideErrorAfter, divideError);
    EXPECT_EQ(readHostFile("OPEN.TXT"), "kept");
    EXPECT_EQ(host.output(1), "said");
}

TEST_F(Crt, SystemRunsTheInterpreterAndReturnsTheStatus) {
    // CHILD's status is its argument count, so "one two three" gives 3. A command the interpreter
    // cannot find gives status 1.
    pc::Dos::of(machine).registerProgram(
        "CHILD", [](Machine&, const ProgramContext& context) { return int(context.args.size()); });
    int status = -1, missing = -1;
    runAsProgram([&](Runtime& rt) {
        status = rt.system("CHILD one two three");
        missing = rt.system("NOSUCH");
        return 0;
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(missing, 1);
}

// CHILD returns 5 to PARENT through system(). PARENT adds one, and runCommand passes the 6 out.
TEST_F(Crt, NestedProgramsAndTheInterpreterPassStatusesUp) {
    int inner = -1;
    pc::Dos::of(machine).registerProgram("CHILD", [](Machine&, const ProgramContext&) { return 5; });
    pc::Dos::of(machine).registerProgram("PARENT", [&](Machine& m, const ProgramContext&) {
        Runtime rt(m);
        inner = rt.system("CHILD");
        return inner + 1;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("PARENT"), 6);
    EXPECT_EQ(inner, 5);
}

TEST_F(Crt, AccessTestsExistence) {
    writeHostFile("quilton.scr", "s");
    writeHostFile("LOCKED.TXT", "l");
    // Leaves only owner read permission on the host file, so it exists but cannot be written.
    std::filesystem::permissions(folder / "LOCKED.TXT", std::filesystem::perms::owner_read);
    runAsProgram([&](Runtime& rt) {
        // The host file was created in lower case and is still found under the upper-case DOS
        // name. The one-argument call only tests existence, while mode 2 asks for write access,
        // which the locked file refuses.
        EXPECT_EQ(rt.access("QUILTON.SCR"), 0);
        EXPECT_EQ(rt.access("QUILTON.PAL"), -1);
        EXPECT_EQ(rt.access("LOCKED.TXT"), 0);
        EXPECT_EQ(rt.access("LOCKED.TXT", 2), -1);
        return 0;
    });
}

TEST_F(Crt, APictureComesIntoDisplayMemoryInOneRead) {
    // 64000 bytes fill the graphics segment at offsets 0 to 63999. The i * 7 pattern gives
    // neighbouring offsets different bytes, so a shifted copy would be caught.
    std::string picture(64000, '\0');
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = char(i * 7);
    writeHostFile("QUILTON.SCR", picture);
    size_t got = 0;
    runAsProgram([&](Runtime& rt) {
        Stream* in = rt.fopen("QUILTON.SCR", "rb");
        // freadFar reads straight into a far address, filling display memory with one call.
        got = rt.freadFar(FarPtr{kGraphicsSegment, 0}, 64000, in);
        rt.fclose(in);
        return 0;
    });
    EXPECT_EQ(got, 64000u);
    EXPECT_EQ(machine.memory().read8(FarPtr{kGraphicsSegment, 63999}), uint8_t(63999 * 7));
    EXPECT_EQ(machine.memory().read8(FarPtr{kGraphicsSegment, 1234}), uint8_t(1234 * 7));
}

TEST_F(Crt, ConioWritesAtTheCursorInTheTextColour) {
    // conio positions are 1-based and the cells are 0-based: gotoxy(34, 16) writes cell 33,15, and
    // the cursor moves on to 35. textcolor(15) replaces only the foreground of 17h, giving 1Fh.
    // clreol at 78,24 blanks cells 77 to 79 of row 23 in 1Fh and leaves 76, without moving the
    // cursor.
    runAsProgram([&](Runtime& rt) {
        Conio& con = rt.conio();
        std::vector<uint8_t> screen(4000);
        for (size_t i = 0; i < screen.size(); i += 2) {
            screen[i] = '.';
            screen[i + 1] = 0x17;
        }
        con.puttext(screen);
        con.textattr(0x17);
        con.textcolor(15);  // the background stays
        con.gotoxy(34, 16);
        con.putch(251);
        EXPECT_EQ(con.wherex(), 35);
        EXPECT_EQ(con.wherey(), 16);
        con.gotoxy(78, 24);
        con.clreol();
        con.gotoxy(81, 1);  // off the screen: ignored
        EXPECT_EQ(con.wherex(), 78);
        return 0;
    });
    EXPECT_EQ(cellCharacter(33, 15), 251);
    EXPECT_EQ(cellAttribute(33, 15), 0x1F);
    EXPECT_EQ(cellCharacter(32, 15), '.');
    EXPECT_EQ(cellCharacter(76, 23), '.');
    EXPECT_EQ(cellCharacter(77, 23), ' ');
    EXPECT_EQ(cellAttribute(79, 23), 0x1F);
}

TEST_F(Crt, GetchReadsOneKeyWithoutEcho) {
    // F10 arrives as two getch results, 0 and then its scan code 44h. Nothing is echoed, so
    // standard output stays empty.
    host.key("f10").key("q");
    runAsProgram([&](Runtime& rt) {
        EXPECT_EQ(rt.conio().getch(), 0);
        EXPECT_EQ(rt.conio().getch(), 0x44);
        EXPECT_EQ(rt.conio().getch(), 'q');
        return 0;
    });
    EXPECT_EQ(host.output(1), "");
}

}  // namespace
}  // namespace pc::testing
