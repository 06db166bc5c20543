// A machine for the DOS, console, interpreter and runtime tests: drive C:
// mapped to a fresh temporary folder, a scripted host that records what the
// console shows, and helpers to call DOS as a program does, with names and
// bytes placed in the test's own block of the PC's memory.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"
#include "tests/support/scripted_host.h"

namespace pc::testing {

inline std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quil-dos-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A folder of its own beside the drive's, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() : path_(makeTemporaryFolder()) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class DosTest : public ::testing::Test {
protected:
    DosTest() : folder(makeTemporaryFolder()), machine(MachineSettings{}, &host) {
        Dos::of(machine).mapDrive('C', folder);
        scratch = FarPtr{int21::allocateMemory(machine, 0x100).segment, 0};
    }
    ~DosTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // An ASCIZ string in the test's block.
    FarPtr text(std::string_view value, uint16_t offset = 0) {
        return writeAsciz(machine.memory(), scratch + offset, value);
    }

    DosResult<uint16_t> createFile(std::string_view path) { return int21::createFile(machine, text(path)); }
    DosResult<uint16_t> openFile(std::string_view path, int21::Access access = int21::Access::Read) {
        return int21::openFile(machine, text(path), access);
    }
    // Any access byte, the invalid ones included.
    DosResult<uint16_t> openFile(std::string_view path, uint8_t mode) {
        return int21::openFile(machine, text(path), mode);
    }

    // Writes bytes from the test's block through a DOS handle.
    DosResult<uint16_t> writeHandle(uint16_t handle, std::string_view bytes) {
        const FarPtr at = scratch + 0x200;
        for (size_t i = 0; i < bytes.size(); ++i) machine.memory().write8(at + uint16_t(i), uint8_t(bytes[i]));
        return int21::writeFile(machine, handle, at, uint16_t(bytes.size()));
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
