// A machine for the DOS, console, interpreter and runtime tests: drive C:
// mapped to a fresh temporary folder, a scripted host that records what the
// console shows, and helpers to call DOS as a program does.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/pc/dos/dos.h"
#include "platform/pc/calls/dos_call.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/shell/command_interpreter.h"
#include "tests/support/scripted_host.h"

namespace pc::testing {

// mkdtemp swaps the trailing X's in place for a unique name and makes the folder, so every fixture
// gets a fresh, empty one; a writable data() is guaranteed since C++17.
inline std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quil-dos-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class DosTest : public ::testing::Test {
protected:
    // Members are built in declaration order (folder, host, machine, scratch), so the folder
    // exists and the host is built before the machine takes its address.
    DosTest() : folder(makeTemporaryFolder()), machine(MachineSettings{}, &host) {
        Dos::of(machine).mapDrive('C', folder);
        registerCommandInterpreter(Dos::of(machine));
        Registers allocate;
        allocate.ax = 0x4800;
        allocate.bx = 0x100;
        // 48h asks for 0x100 paragraphs (4096 bytes) and returns the block's segment in AX; tests
        // lay paths at offset 0, written bytes at 0x200, a DTA at 0x300, read buffers at 0x400 and
        // getcwd output at 0x500.
        scratch = FarPtr{dos(allocate).ax, 0};
    }
    ~DosTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Registers go in by value and come back as DOS left them, carry and error code included.
    Registers dos(Registers r) { return dosCall(machine, r); }

    // An ASCIZ string in the test's own block of the PC's memory.
    FarPtr text(std::string_view value, uint16_t offset = 0) {
        writeAsciz(machine.memory(), scratch + offset, value);
        return scratch + offset;
    }

    // The path is always written at scratch offset 0, so each call overwrites the last path; CX
    // defaults to 0, the attribute a create uses.
    Registers dosWithPath(uint16_t ax, std::string_view path, uint16_t cx = 0) {
        Registers r;
        r.ax = ax;
        r.cx = cx;
        const FarPtr at = text(path);
        r.ds = at.segment;
        r.dx = at.offset;
        return dos(r);
    }

    // Writes bytes from the test's block through a DOS handle.
    Registers writeHandle(uint16_t handle, std::string_view bytes) {
        // The bytes are copied to offset 0x200 without a terminator, and CX carries their count,
        // so an empty view makes a zero-length write.
        for (size_t i = 0; i < bytes.size(); ++i) machine.memory().write8(scratch + uint16_t(0x200 + i), uint8_t(bytes[i]));
        Registers r;
        r.ax = 0x4000;
        r.bx = handle;
        r.cx = uint16_t(bytes.size());
        r.ds = scratch.segment;
        r.dx = uint16_t(scratch.offset + 0x200);
        return dos(r);
    }

    void writeHostFile(const std::filesystem::path& name, std::string_view bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::string readHostFile(const std::filesystem::path& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    uint8_t cellCharacter(int column, int row) const {
        // In an 80-column text mode each cell takes two bytes, character then attribute; row 1,
        // column 0 is offset 160.
        return machine.memory().read8(FarPtr{kTextSegment, uint16_t((row * 80 + column) * 2)});
    }
    uint8_t cellAttribute(int column, int row) const {
        return machine.memory().read8(FarPtr{kTextSegment, uint16_t((row * 80 + column) * 2 + 1)});
    }
    std::string screenRow(int row, int columns = 80) const {
        std::string line;
        for (int column = 0; column < columns; ++column) line.push_back(char(cellCharacter(column, row)));
        return line;
    }

    std::filesystem::path folder;
    quiltest::ScriptedHost host;
    PersonalComputer machine;
    FarPtr scratch{};
};

}  // namespace pc::testing
