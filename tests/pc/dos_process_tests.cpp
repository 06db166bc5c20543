// Programs run as DOS runs them: environment with the full path, PSP, a
// memory block, nested EXEC, exit with a status from any depth, memory and
// vectors given back, keep-resident, and the current PSP and InDOS where a
// resident program looks for them.

#include <functional>

#include "platform/pc/crt/runtime.h"
#include "platform/pc/dos/private/mcb.h"
#include "tests/pc/dos_fixture.h"

namespace pc::testing {
namespace {

using DosProcess = DosTest;

// Word 0x2C of the PSP holds the environment segment, whose NUL-terminated strings end with an
// empty one; a count word and the program's path follow.
std::vector<std::string> environmentOf(Machine& m, uint16_t psp, std::string& programPath) {
    const uint16_t segment = m.memory().read16(FarPtr{psp, 0x2C});
    std::vector<std::string> strings;
    uint16_t offset = 0;
    for (;;) {
        std::string entry = readAsciz(m.memory(), FarPtr{segment, offset}, 256);
        // The offset always moves past the terminator, so after the empty string it lands on the
        // count word; for "A=1\0\0" that is offset 5.
        offset = uint16_t(offset + entry.size() + 1);
        if (entry.empty()) break;
        strings.push_back(entry);
    }
    EXPECT_EQ(m.memory().read16(FarPtr{segment, offset}), 1);
    programPath = readAsciz(m.memory(), FarPtr{segment, uint16_t(offset + 2)});
    return strings;
}

TEST_F(DosProcess, AProgramGetsItsEnvironmentPspAndArguments) {
    ProgramContext seen;
    std::vector<std::string> environment;
    std::string pathInEnvironment;
    uint16_t parent = 0, parentOwner = 0, reportedPsp = 0;
    std::string tailInPsp;
    // The probe records its view from inside the run: word 0x16 of its PSP names the parent's PSP,
    // and 62h reports the current PSP.
    pc::Dos::of(machine).registerProgram("PROBE", [&](Machine& m, const ProgramContext& context) {
        seen = context;
        environment = environmentOf(m, context.psp, pathInEnvironment);
        parent = m.memory().read16(FarPtr{context.psp, 0x16});
        parentOwner = McbView(m.memory(), uint16_t(parent - 1)).owner();
        tailInPsp = readAsciz(m.memory(), FarPtr{context.psp, 0x80}, 10);
        Registers r;
        r.ax = 0x6200;
        reportedPsp = dosCall(m, r).bx;
        return 0;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("probe ONE two"), 0);

    EXPECT_EQ(pathInEnvironment, "C:\\PROBE.EXE");
    EXPECT_EQ(environment, (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"}));
    EXPECT_EQ(seen.path, "C:\\PROBE.EXE");
    EXPECT_EQ(seen.commandTail, " ONE two");
    EXPECT_EQ(seen.args, (std::vector<std::string>{"ONE", "two"}));
    EXPECT_EQ(reportedPsp, seen.psp);
    EXPECT_EQ(seen.codeSegment, seen.psp + 0x10);
    // A PSP starts with the bytes CD 20, which read as the little-endian word 0x20CD.
    EXPECT_EQ(machine.memory().read16(FarPtr{seen.psp, 0}), 0x20CD);  // INT 20h
    EXPECT_NE(parent, 0);
    EXPECT_EQ(parentOwner, parent);  // the interpreter, in its own block
    // At 0x80 the tail is a length byte, the text and a CR; " ONE two" is 8 characters, so the 10
    // bytes read are 0x08, the text and CR.
    EXPECT_EQ(tailInPsp, "\x08 ONE two\r");
}

TEST_F(DosProcess, TheExitStatusComesBackFromAnyDepth) {
    struct Case {
        const char* name;
        std::function<int(Machine&)> body;
        int status;
    };
    // The test relies on 4Ch never returning to its caller; the call one level further down is
    // never made.
    std::function<void(Machine&, int)> deep = [&](Machine& m, int depth) {
        if (depth == 0) {
            Registers r;
            r.ax = 0x4C07;
            dosCall(m, r);
        }
        deep(m, depth - 1);
    };
    // The INT 20h body would return 9, but the status expected is 0, so what main returns after
    // INT 20h is not used.
    const Case cases[] = {
        {"return from main", [](Machine&) { return 3; }, 3},
        {"4Ch five calls down", [&](Machine& m) { deep(m, 5); return 0; }, 7},
        {"INT 20h", [](Machine& m) { Registers r; m.interrupt(0x20, r); return 9; }, 0},
        {"the runtime's exit", [](Machine& m) -> int { Runtime(m).exit(42); }, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass registers ENDER again with a body that refers to the current case, which stays
        // alive while runCommand runs it.
        pc::Dos::of(machine).registerProgram("ENDER", [&](Machine& m, const ProgramContext&) { return c.body(m); });
        EXPECT_EQ(pc::Dos::of(machine).runCommand("ENDER"), c.status);
        Registers code;
        code.ax = 0x4D00;
        // 4Dh gives the last program's status in AL, which must match what runCommand returned.
        EXPECT_EQ(dos(code).al(), c.status);
    }
}

TEST_F(DosProcess, NestedProgramsAndTheInterpreterPassStatusesUp) {
    int inner = -1;
    pc::Dos::of(machine).registerProgram("CHILD", [](Machine&, const ProgramContext&) { return 5; });
    pc::Dos::of(machine).registerProgram("PARENT", [&](Machine& m, const ProgramContext&) {
        Runtime rt(m);
        // The runtime's system() runs CHILD through the interpreter and hands back its status, 5,
        // so PARENT ends with 6.
        inner = rt.system("CHILD");
        return inner + 1;
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("PARENT"), 6);
    EXPECT_EQ(inner, 5);
}

TEST_F(DosProcess, EndingGivesBackMemoryHandlesVectorsPspAndDta) {
    const uint16_t rootPsp = pc::Dos::of(machine).currentPsp();
    Registers getDta;
    getDta.ax = 0x2F00;
    const Registers dtaBefore = dos(getDta);
    const FarPtr critical = machine.vector(0x24);
    Registers probe;
    probe.ax = 0x4800;
    probe.bx = 0xFFFF;
    // A request for 0xFFFF paragraphs fails and reports the largest free block in BX, which serves
    // as a measure of free memory before and after.
    const uint16_t freeBefore = dos(probe).bx;

    // MESSY allocates memory, installs its own INT 24h handler, moves its DTA and leaves a created
    // file open; DS still holds its code segment from the 1Ah call when 3Ch runs.
    pc::Dos::of(machine).registerProgram("MESSY", [](Machine& m, const ProgramContext& context) {
        Registers r;
        r.ax = 0x4800;
        r.bx = 0x100;
        dosCall(m, r);
        r.ax = 0x2524;  // its own critical-error handler
        r.ds = context.codeSegment;
        r.dx = 0;
        dosCall(m, r);
        r.ax = 0x1A00;
        r.ds = context.codeSegment;
        r.dx = 0x40;
        dosCall(m, r);
        writeAsciz(m.memory(), FarPtr{context.codeSegment, 0x80}, "LEFT.TXT");
        r.ax = 0x3C00;
        r.dx = 0x80;
        dosCall(m, r);  // left open
        return 0;
    });
    pc::Dos::of(machine).runProgram("MESSY");

    // After the program ends, the root PSP, the DTA, vector 24h and the largest free block must
    // all match what they were before.
    EXPECT_EQ(pc::Dos::of(machine).currentPsp(), rootPsp);
    const Registers dtaAfter = dos(getDta);
    EXPECT_EQ(dtaAfter.es, dtaBefore.es);
    EXPECT_EQ(dtaAfter.bx, dtaBefore.bx);
    EXPECT_EQ(machine.vector(0x24), critical);
    EXPECT_EQ(dos(probe).bx, freeBefore);
    // The file it left open was closed: the host file can be removed and opened afresh.
    EXPECT_FALSE(dosWithPath(0x4100, "LEFT.TXT").carry());
}

TEST_F(DosProcess, AResidentProgramKeepsItsBlockAndFindsTheCurrentPspWords) {
    std::vector<uint16_t> pspWords;
    uint16_t ownPsp = 0;
    pc::Dos::of(machine).registerProgram("KEEPER", [&](Machine& m, const ProgramContext& context) {
        ownPsp = context.psp;
        Registers r;
        r.ax = 0x3400;
        // 34h returns the InDOS address in ES:BX; only its segment is kept, and taken as the start
        // of the DOS data scanned below.
        const uint16_t dosSegment = dosCall(m, r).es;
        r.ax = 0x5200;
        r = dosCall(m, r);
        const uint16_t firstMcb = m.memory().read16(FarPtr{r.es, uint16_t(r.bx - 2)});
        // Every word below the first block that holds our PSP and follows a change of it.
        for (uint16_t offset = 0; (uint32_t(dosSegment) << 4) + offset < (uint32_t(firstMcb) << 4); ++offset) {
            // Any word from that segment up to the first memory block might equal the PSP by
            // chance; only words that follow a 50h change to PSP+1 are counted, and the PSP is set
            // back after each probe.
            if (m.memory().read16(FarPtr{dosSegment, offset}) != ownPsp) continue;
            Registers set;
            set.ax = 0x5000;
            set.bx = uint16_t(ownPsp + 1);
            dosCall(m, set);
            if (m.memory().read16(FarPtr{dosSegment, offset}) == ownPsp + 1) pspWords.push_back(offset);
            set.bx = ownPsp;
            dosCall(m, set);
        }
        // 31h keeps 0x40 paragraphs resident and ends the program with AL as its status, so
        // runCommand returns 0.
        r.ax = 0x3100;
        r.dx = 0x40;
        dosCall(m, r);
        return 1;  // never reached
    });
    EXPECT_EQ(pc::Dos::of(machine).runCommand("KEEPER"), 0);

    EXPECT_EQ(pspWords.size(), 2u);
    const McbView block(machine.memory(), uint16_t(ownPsp - 1));
    EXPECT_EQ(block.owner(), ownPsp);
    // The kept block shrinks to the size asked for in DX, and the environment block keeps the same
    // owner.
    EXPECT_EQ(block.size(), 0x40);
    const uint16_t environment = machine.memory().read16(FarPtr{ownPsp, 0x2C});
    EXPECT_EQ(McbView(machine.memory(), uint16_t(environment - 1)).owner(), ownPsp);
    Registers code;
    code.ax = 0x4D00;
    EXPECT_EQ(dos(code).ah(), 0);  // the interpreter ended normally after it
}

TEST_F(DosProcess, InDosCountsCallsInProgressButNotARunningChild) {
    const FarPtr inDos = pc::Dos::of(machine).inDosAddress();
    int duringMain = -1, duringIdle = -1;
    // The INT 28h hook reads InDOS during the idle call that the 07h wait makes after the host's
    // empty poll.
    machine.setVector(0x28, machine.installNative(FarPtr{0x9000, 0}, [&](Machine& m, Registers&) {
        duringIdle = m.memory().read8(inDos);
    }));
    pc::Dos::of(machine).registerProgram("WAITER", [&](Machine& m, const ProgramContext&) {
        duringMain = m.memory().read8(inDos);
        Registers r;
        r.ax = 0x0700;
        dosCall(m, r);
        return 0;
    });
    host.observe([](Machine&) {}).key("x");
    pc::Dos::of(machine).runCommand("WAITER");
    EXPECT_EQ(duringMain, 0);  // inside the interpreter's EXEC, yet not inside DOS
    EXPECT_EQ(duringIdle, 1);
    EXPECT_EQ(machine.memory().read8(inDos), 0);
}

}  // namespace
}  // namespace pc::testing
