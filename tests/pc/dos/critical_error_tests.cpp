// A drive made write-protected or not ready: file operations go through the
// critical-error vector 24h, and the handler's answer decides what the call does.

#include "platform/pc/calls/dos_error.h"
#include "tests/pc/support/dos_fixture.h"

namespace pc::testing {
namespace {

class CriticalError : public DosTest {
protected:
    // Installs an INT 24h handler that records what DOS told it and answers `answer`.
    void answerWith(uint8_t answer) {
        // The handler lives at 9000:0000. It records AH, AL and DI on entry and leaves the answer
        // in AL: 0 ignore, 1 retry, 2 abort, 3 fail.
        machine.setVector(0x24, machine.installNative(FarPtr{0x9000, 0}, [this, answer](Machine&, Registers& r) {
            ++calls;
            lastAh = r.ah();
            lastAl = r.al();
            lastDi = r.di;
            r.setAL(answer);
        }));
    }

    int calls = 0;
    // The recorded values start at values no expected result uses, so a handler that was never
    // called cannot pass a check by chance.
    uint8_t lastAh = 0xFF, lastAl = 0xFF;
    uint16_t lastDi = 0xFFFF;
};

TEST_F(CriticalError, AWriteOnAWriteProtectedDriveGoesThroughTheHandler) {
    struct Case {
        const char* name;
        uint8_t answer;
        uint16_t error;
        uint16_t written;  // the count reported written
        const char* fileAfter;
    };
    // Failing gives access denied with nothing written. Ignoring reports all three bytes written
    // while the file on disk still holds "old".
    const Case cases[] = {
        {"fail", 3, dos_error::kAccessDenied, 0, "old"},
        {"ignore: reported written, nothing written", 0, 0, 3, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHostFile("QUIL.ANS", "old");
        const uint16_t handle = openFile("QUIL.ANS", int21::Access::ReadWrite).value;
        pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
        answerWith(c.answer);
        calls = 0;
        const DosResult<uint16_t> written = writeHandle(handle, "new");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(lastAh & 0x80, 0);  // a disk error
        EXPECT_EQ(lastAh & 0x01, 1);  // during a write
        EXPECT_EQ(lastAl, 2);         // drive C:
        EXPECT_EQ(lastDi, 0);         // write-protect
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.value, c.written);
        EXPECT_EQ(readHostFile("QUIL.ANS"), c.fileAfter);
        // The fault is cleared before the close, so the close and the next case's open are not
        // caught by it.
        pc::Dos::of(machine).setDriveFault('C', DriveFault::None);
        int21::closeFile(machine, handle);
    }
}

TEST_F(CriticalError, CreateAndOpenFailWithTheFaultsErrorCode) {
    struct Case {
        DriveFault fault;
        uint8_t function;  // 3Ch create or 3Dh open
        uint8_t answer;
        uint16_t error;
        uint16_t di;
    };
    // DI holds 0 for write-protect and 2 for not ready. Ignoring a create on a write-protected
    // drive still yields access denied. A not-ready drive fails opens as well as creates.
    const Case cases[] = {
        {DriveFault::WriteProtected, 0x3C, 3, dos_error::kAccessDenied, 0},
        {DriveFault::WriteProtected, 0x3C, 0, dos_error::kAccessDenied, 0},  // ignore gives no handle either
        {DriveFault::NotReady, 0x3D, 3, dos_error::kNotReady, 2},
        {DriveFault::NotReady, 0x3C, 3, dos_error::kNotReady, 2},
    };
    writeHostFile("QUILTON.PAL", "p");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.function));
        pc::Dos::of(machine).setDriveFault('C', c.fault);
        answerWith(c.answer);
        const DosResult<uint16_t> r = c.function == 0x3C ? createFile("QUILTON.PAL") : openFile("QUILTON.PAL");
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(lastDi, c.di);
    }
    // None of the failed creates truncated the existing file.
    EXPECT_EQ(readHostFile("QUILTON.PAL"), "p");
}

// Write protection does not stop an open with the default access or a read of attributes, so the
// handler is never called.
TEST_F(CriticalError, ReadingAWriteProtectedDriveNeedsNoHandler) {
    writeHostFile("QUILTON.SCR", "s");
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    answerWith(3);
    EXPECT_TRUE(openFile("QUILTON.SCR").ok());
    EXPECT_TRUE(int21::getAttributes(machine, text("QUILTON.SCR")).ok());
    EXPECT_EQ(calls, 0);
}

// With no handler installed by the test, DOS's own handler answers fail. The create reports access
// denied and leaves no file behind.
TEST_F(CriticalError, DosOwnHandlerFails) {
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    EXPECT_EQ(createFile("NEW.TXT").error, dos_error::kAccessDenied);
    EXPECT_FALSE(std::filesystem::exists(folder / "NEW.TXT"));
}

TEST_F(CriticalError, RetryRunsTheCallAgainOnceTheDriveIsBack) {
    pc::Dos::of(machine).setDriveFault('C', DriveFault::NotReady);
    // The handler clears the fault and answers retry (1). DOS repeats the create, which now
    // succeeds after exactly one call to the handler.
    machine.setVector(0x24, machine.installNative(FarPtr{0x9000, 0}, [this](Machine& m, Registers& r) {
        ++calls;
        pc::Dos::of(m).setDriveFault('C', DriveFault::None);  // the user closed the drive door
        r.setAL(1);
    }));
    EXPECT_TRUE(createFile("NEW.TXT").ok());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "NEW.TXT"));
}

// Abort (2) ends WRITER inside createFile, so its main never returns 9. runProgram reports status
// 0, and the return code's how is 2.
TEST_F(CriticalError, AbortEndsTheProgramAsACriticalErrorAbort) {
    pc::Dos::of(machine).registerProgram("WRITER", [](Machine& m, const ProgramContext& context) {
        int21::createFile(m, writeAsciz(m.memory(), FarPtr{context.codeSegment, 0}, "OUT.TXT"));
        return 9;  // never reached
    });
    pc::Dos::of(machine).setDriveFault('C', DriveFault::WriteProtected);
    answerWith(2);
    EXPECT_EQ(pc::Dos::of(machine).runProgram("WRITER"), 0);
    EXPECT_EQ(int21::returnCode(machine).how, 2);
}

TEST_F(CriticalError, AFaultInsideDosNamesTheFunction) {
    pc::Dos::of(machine).setDriveFault('C', DriveFault::NotReady);
    // A create on a not-ready drive calls vector 24h. With the vector empty, the fault message
    // names the DOS function in progress, 3Ch.
    machine.setVector(0x24, FarPtr{});  // a handler that leads nowhere
    try {
        int21::createFile(machine, text("NEW.TXT"));
        FAIL() << "no fault";
    } catch (const MachineFault& fault) {
        EXPECT_NE(std::string(fault.what()).find("(in INT 21h AH=3Ch)"), std::string::npos) << fault.what();
    }
}

}  // namespace
}  // namespace pc::testing
