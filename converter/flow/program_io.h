// The converter's use of the C runtime: the text screen before and after
// graphics mode, the standard streams, file tests, the output file, the
// command interpreter and the program's end. All of it goes through DOS and
// the video BIOS of the machine.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "converter/ansi/ansi_writer.h"
#include "platform/pc/dos.h"
#include "platform/pc/memory.h"

namespace pc {
class Runtime;
}

namespace quilton {

// A text-mode output file: every "\n" is stored as CR LF.
class OutputFile : public TextSink {
public:
    virtual bool close() = 0;  // false when a write or the close failed
};

class ProgramIo {
public:
    ProgramIo(pc::Machine& machine, pc::Runtime& runtime);

    void ShowTextScreen(std::span<const uint8_t> screen);  // 4000 bytes into B800
    void GotoXY(int column, int row);                      // 1-based
    void TextColour(int colour);
    void PutCh(uint8_t ch);
    void ClrEol();

    void ErrorPrint(std::string_view text);  // standard error, text mode, unbuffered
    void Print(std::string_view text);       // standard output, text mode
    bool FileExists(const char* name);
    enum class ReadCheck { Readable, CannotOpen, CannotRead };
    // Opens the file for reading as raw bytes and reads up to count bytes of
    // it, to learn before anything depends on it whether it can be read.
    ReadCheck CheckReadable(const char* name, uint16_t count);
    // Opens the file for reading as raw bytes and reads up to count bytes in
    // one read to the far address; returns how many came (0 when it cannot open).
    uint16_t ReadRaw(const char* name, pc::FarPtr destination, uint16_t count);
    uint8_t GetKey();                        // one key, no echo

    // Created for writing in text mode (emptied when it exists); null when it
    // cannot be created.
    std::unique_ptr<OutputFile> CreateTextFile(const char* name);
    bool RemoveFile(const char* name);
    int System(const char* commandLine);
    [[noreturn]] void Exit(int status);

private:
    pc::Machine& machine_;
    pc::Runtime& runtime_;
};

}  // namespace quilton
