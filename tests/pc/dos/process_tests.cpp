// Programs run as DOS runs them: environment with the full path, PSP, a
// memory block, exit with a status from any depth, memory and vectors given
// back, keep-resident, and the current PSP and InDOS where a resident program
// looks for them.

#include <functional>
#include <string>

#include "platform/pc/calls/environment_view.h"
#include "platform/pc/calls/hook_points.h"
#include "platform/pc/calls/mcb_view.h"
#include "platform/pc/calls/psp_view.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

class DosProcess : public DosTest {
protected:
    // Starts a registered program as one program starts another: a parent
    // calls EXEC for it and ends with the child's status.
    int runThroughExec(std::string path, std::string tail = {}) {
        pc::Dos::of(machine).registerProgram("PARENT", [path, tail](Machine& m, const ProgramContext& context) {
            EXPECT_TRUE(int21::execProgram(m, FarPtr{context.codeSegment, 0}, path, tail).ok()) << path;
            return int(int21::returnCode(m).status);
        });
        return pc::Dos::of(machine).runProgram("PARENT");
    }
};

std::string bytesAt(const Memory& memory, FarPtr at, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(char(memory.read8(at + uint16_t(i))));
    return bytes;
}

TEST_F(DosProcess, AProgramGetsItsEnvironmentPspAndArguments) {
    ProgramContext seen;
    std::vector<std::string> environment;
    std::string pathInEnvironment, environmentBlock;
    uint16_t parent = 0, parentOwner = 0, reportedPsp = 0;
    std::string tailInPsp;
    pc::Dos::of(machine).registerProgram("PROBE", [&](Machine& m, const ProgramContext& context) {
        seen = context;
        const PspView psp(m.memory(), context.psp);
        const EnvironmentView view(m.memory(), psp.environment());
        environment = view.strings();
        pathInEnvironment = view.programPath();
        const size_t blockBytes = EnvironmentView::layout(environment, pathInEnvironment).size();
        environmentBlock = bytesAt(m.memory(), FarPtr{psp.environment(), 0}, blockBytes);
        parent = psp.parent();
        parentOwner = McbView(m.memory(), uint16_t(parent - 1)).owner();
        tailInPsp = readAsciz(m.memory(), FarPtr{context.psp, PspView::kTailOffset}, 10);
        reportedPsp = int21::getPspAddress(m);
        return 0;
    });
    EXPECT_EQ(runThroughExec("C:\\PROBE.EXE", " ONE two"), 0);

    EXPECT_EQ(pathInEnvironment, "C:\\PROBE.EXE");
    EXPECT_EQ(environment, (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"}));
    EXPECT_EQ(environmentBlock, EnvironmentView::layout(environment, pathInEnvironment))
        << "a word 1 between the strings and the path";
    EXPECT_EQ(seen.path, "C:\\PROBE.EXE");
    EXPECT_EQ(seen.commandTail, " ONE two");
    EXPECT_EQ(seen.args, (std::vector<std::string>{"ONE", "two"}));
    EXPECT_EQ(reportedPsp, seen.psp);
    EXPECT_EQ(seen.codeSegment, seen.psp + 0x10);
    EXPECT_EQ(machine.memory().read16(FarPtr{seen.psp, 0}), 0x20CD);  // INT 20h
    EXPECT_NE(parent, 0);
    EXPECT_EQ(parentOwner, parent);  // the parent program, in its own block
    EXPECT_EQ(tailInPsp, "\x08 ONE two\r");
}

TEST_F(DosProcess, TheExitStatusComesBackFromAnyDepth) {
    struct Case {
        const char* name;
        std::function<int(Machine&)> body;
        int status;
    };
    std::function<void(Machine&, int)> deep = [&](Machine& m, int depth) {
        if (depth == 0) int21::exit(m, 7);
        deep(m, depth - 1);
    };
    const Case cases[] = {
        {"return from main", [](Machine&) { return 3; }, 3},
        {"4Ch five calls down",
         [&](Machine& m) {
             deep(m, 5);
             return 0;
         },
         7},
        // INT 20h takes nothing in registers and has no typed call.
        {"INT 20h", [](Machine& m) -> int { int20::terminate(m); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::Dos::of(machine).registerProgram("ENDER", [&](Machine& m, const ProgramContext&) { return c.body(m); });
        EXPECT_EQ(runThroughExec("C:\\ENDER.EXE"), c.status);
        EXPECT_EQ(int21::returnCode(machine).status, c.status);
    }
}

TEST_F(DosProcess, EndingGivesBackMemoryHandlesVectorsPspAndDta) {
    const uint16_t rootPsp = pc::Dos::of(machine).currentPsp();
    const FarPtr dtaBefore = int21::getDta(machine);
    const FarPtr critical = machine.vector(0x24);
    const uint16_t freeBefore = int21::allocateMemory(machine, 0xFFFF).largest;

    pc::Dos::of(machine).registerProgram("MESSY", [](Machine& m, const ProgramContext& context) {
        int21::allocateMemory(m, 0x100);
        int21::setVector(m, 0x24, FarPtr{context.codeSegment, 0});  // its own critical-error handler
        int21::setDta(m, FarPtr{context.codeSegment, 0x40});
        int21::createFile(m, writeAsciz(m.memory(), FarPtr{context.codeSegment, 0x80}, "LEFT.TXT"));  // left open
        return 0;
    });
    pc::Dos::of(machine).runProgram("MESSY");

    EXPECT_EQ(pc::Dos::of(machine).currentPsp(), rootPsp);
    EXPECT_EQ(int21::getDta(machine), dtaBefore);
    EXPECT_EQ(machine.vector(0x24), critical);
    EXPECT_EQ(int21::allocateMemory(machine, 0xFFFF).largest, freeBefore);
    // The file it left open was closed: the host file can be removed and opened afresh.
    EXPECT_TRUE(int21::deleteFile(machine, text("LEFT.TXT")).ok());
}

TEST_F(DosProcess, AResidentProgramKeepsItsBlockAndFindsTheCurrentPspWords) {
    std::vector<uint16_t> pspWords;
    uint16_t ownPsp = 0;
    pc::Dos::of(machine).registerProgram("KEEPER", [&](Machine& m, const ProgramContext& context) {
        ownPsp = context.psp;
        const uint16_t dosSegment = int21::inDosAddress(m).segment;
        const uint16_t firstMcb = int21::firstMemoryBlock(m);
        // Every word below the first block that holds our PSP and follows a change of it.
        for (uint16_t offset = 0; (uint32_t(dosSegment) << 4) + offset < (uint32_t(firstMcb) << 4); ++offset) {
            if (m.memory().read16(FarPtr{dosSegment, offset}) != ownPsp) continue;
            int21::setCurrentPsp(m, uint16_t(ownPsp + 1));
            if (m.memory().read16(FarPtr{dosSegment, offset}) == ownPsp + 1) pspWords.push_back(offset);
            int21::setCurrentPsp(m, ownPsp);
        }
        int21::keepResident(m, 0, 0x40);
        return 1;  // never reached
    });
    EXPECT_EQ(runThroughExec("C:\\KEEPER.EXE"), 0);

    EXPECT_EQ(pspWords.size(), 2u);
    const McbView block(machine.memory(), uint16_t(ownPsp - 1));
    EXPECT_EQ(block.owner(), ownPsp);
    EXPECT_EQ(block.size(), 0x40);
    const uint16_t environment = PspView(machine.memory(), ownPsp).environment();
    EXPECT_EQ(McbView(machine.memory(), uint16_t(environment - 1)).owner(), ownPsp);
    EXPECT_EQ(int21::returnCode(machine).how, 0);  // the parent ended normally after it
}

TEST_F(DosProcess, InDosCountsCallsInProgressButNotARunningChild) {
    const FarPtr inDos = pc::Dos::of(machine).inDosAddress();
    int duringMain = -1, duringIdle = -1;
    machine.setVector(0x28, machine.installNative(FarPtr{0x9000, 0}, [&](Machine& m, Registers&) {
        duringIdle = m.memory().read8(inDos);
    }));
    pc::Dos::of(machine).registerProgram("WAITER", [&](Machine& m, const ProgramContext&) {
        duringMain = m.memory().read8(inDos);
        int21::readKeyNoEcho(m);
        return 0;
    });
    host.observe([](Machine&) {}).key("x");
    runThroughExec("C:\\WAITER.EXE");
    EXPECT_EQ(duringMain, 0);  // inside its parent's EXEC, yet not inside DOS
    EXPECT_EQ(duringIdle, 1);
    EXPECT_EQ(machine.memory().read8(inDos), 0);
}

}  // namespace
}  // namespace pc::testing
