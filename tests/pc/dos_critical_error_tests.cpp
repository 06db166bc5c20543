// A drive made write-protected or not ready: file operations go through the
// critical-error vector 24h, and the handler's answer decides what the call does.

#include "tests/pc/dos_fixture.h"

namespace pc::testing {
namespace {

// The handler installed at 9000:0000 counts its calls, records AH, AL and DI as DOS passed them,
// and answers in AL: 0 ignore, 1 retry, 2 abort, 3 fail.
class CriticalError : public DosTest {
protected:
    // Installs an INT 24h handler that records what DOS told it and answers `answer`.
    void answerWith(uint8_t answer) {
        machine.setVector(0x24, machine.installNative(FarPtr{0x9000, 0}, [this, answer](Machine&, Registers& r) {
            ++calls;
            lastAh = r.ah();
            lastAl = r.al();
            lastDi = r.di;
            r.setAL(answer);
        }));
    }

    // The starting values differ from every expected one, so a check cannot pass unless the
    // handler ran.
    int calls = 0;
    uint8_t lastAh = 0xFF, lastAl = 0xFF;
    uint16_t lastDi = 0xFFFF;
};

TEST_F(CriticalError, AWriteOnAWriteProtectedDriveGoesThroughTheHandler) {
    struct Case {
        const char* name;
        uint8_t answer;
        bool carry;
        uint16_t ax;  // the error, or the count reported written
        const char* fileAfter;
    };
    const Case cases[] = {
        {"fail", 3, true, 5, "old"},
        {"ignore: reported written, nothing written", 0, false, 3, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHostFile("QUIL.ANS", "old");
        // 3D02h opens for reading and writing; it runs before the fault is set, so the open itself
        // passes.
        const uint16_t handle = dosWithPath(0x3D02, "QUIL.ANS").ax;
        pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
        answerWith(c.answer);
        // The count is reset for each case, since installing the handler again does not reset it.
        calls = 0;
        const Registers r = writeHandle(handle, "new");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(lastAh & 0x80, 0);    // a disk error
        EXPECT_EQ(lastAh & 0x01, 1);    // during a write
        EXPECT_EQ(lastAl, 2);           // drive C:
        EXPECT_EQ(lastDi, 0);           // write-protect
        // Fail gives carry with error 5 (access denied); ignore gives no carry and reports all 3
        // bytes written, yet the file still reads "old".
        EXPECT_EQ(r.carry(), c.carry);
        EXPECT_EQ(r.ax, c.ax);
        EXPECT_EQ(readHostFile("QUIL.ANS"), c.fileAfter);
        // The fault is cleared first so the close of 3E00h with the handle in BX is not itself
        // faulted.
        pc::Dos::of(machine).setDriveFault('C', DriveFault::None);
        Registers close;
        close.ax = 0x3E00;
        close.bx = handle;
        dos(close);
    }
}

TEST_F(CriticalError, CreateAndOpenFailWithTheFaultsErrorCode) {
    struct Case {
        DriveFault fault;
        uint16_t ax;      // 3Ch or 3Dh
        uint8_t answer;
        uint16_t error;
        uint16_t di;
    };
    // Write-protect gives error 5 and DI 0; not ready gives error 21 (drive not ready) and DI 2,
    // for open and create alike.
    const Case cases[] = {
        {DriveFault::WriteProtected, 0x3C00, 3, 5, 0},
        {DriveFault::WriteProtected, 0x3C00, 0, 5, 0},   // ignore gives no handle either
        {DriveFault::NotReady, 0x3D00, 3, 21, 2},
        {DriveFault::NotReady, 0x3C00, 3, 21, 2},
    };
    writeHostFile("QUILTON.PAL", "p");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax);
        pc::Dos::of(machine).setDriveFault('C', c.fault);
        answerWith(c.answer);
        const Registers r = dosWithPath(c.ax, "QUILTON.PAL");
        EXPECT_TRUE(r.carry());
        EXPECT_EQ(r.ax, c.error);
        EXPECT_EQ(lastDi, c.di);
    }
    // No case changed the existing file.
    EXPECT_EQ(readHostFile("QUILTON.PAL"), "p");
}

TEST_F(CriticalError, ReadingAWriteProtectedDriveNeedsNoHandler) {
    writeHostFile("QUILTON.SCR", "s");
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    answerWith(3);
    // Opening to read (3D00h) and reading attributes (4300h) write nothing, so the handler is
    // never called.
    EXPECT_FALSE(dosWithPath(0x3D00, "QUILTON.SCR").carry());
    EXPECT_FALSE(dosWithPath(0x4300, "QUILTON.SCR").carry());
    EXPECT_EQ(calls, 0);
}

TEST_F(CriticalError, DosOwnHandlerFails) {
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    // No handler is installed here, so DOS's own answers, and the create fails with 5 and creates
    // nothing.
    const Registers r = dosWithPath(0x3C00, "NEW.TXT");
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 5);
    EXPECT_FALSE(std::filesystem::exists(folder / "NEW.TXT"));
}

// The handler clears the fault before answering retry, so the repeated create succeeds and the
// handler runs once.
TEST_F(CriticalError, RetryRunsTheCallAgainOnceTheDriveIsBack) {
    pc::Dos::of(machine).setDriveFault('C', DriveFault::NotReady);
    machine.setVector(0x24, machine.installNative(FarPtr{0x9000, 0}, [this](Machine& m, Registers& r) {
        ++calls;
        pc::Dos::of(m).setDriveFault('C', DriveFault::None);  // the user closed the drive door
        r.setAL(1);
    }));
    EXPECT_FALSE(dosWithPath(0x3C00, "NEW.TXT").carry());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "NEW.TXT"));
}

TEST_F(CriticalError, AbortEndsTheProgramAsACriticalErrorAbort) {
    pc::Dos::of(machine).registerProgram("WRITER", [](Machine& m, const ProgramContext& context) {
        writeAsciz(m.memory(), FarPtr{context.codeSegment, 0}, "OUT.TXT");
        Registers r;
        r.ax = 0x3C00;
        r.ds = context.codeSegment;
        dosCall(m, r);
        return 9;  // never reached
    });
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    answerWith(2);
    // Abort ends WRITER inside the call, so its return of 9 never happens and the run reports 0.
    EXPECT_EQ(pc::Dos::of(machine).runProgram("WRITER"), 0);
    Registers code;
    code.ax = 0x4D00;
    // 4Dh reports in AH how the child ended; 2 marks an end by critical-error abort.
    EXPECT_EQ(dos(code).ah(), 2);
}

}  // namespace
}  // namespace pc::testing
