// The converter's one way to the machine: every service it uses, under the
// names its documents give them. The colour registers (INT 10h AH=10h) and
// the mouse driver (INT 33h) through the program's own thin wrappers,
// adapter and mouse detection, the DOS keyboard, the millisecond wait, the
// graphics layer, the picture in display memory, the text screen before and
// after graphics mode, the standard streams, files, the command interpreter
// and the program's end (the last through the C runtime). Palettes pass
// through a 768-byte transfer buffer in the program's own segment, because
// the BIOS reads and writes them at a far address in the machine's memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "common/palette_file.h"
#include "converter/engine/output/text_sink.h"
#include "platform/pc/core/memory.h"

namespace gfx {
class Graphics;
}
namespace pc {
class Machine;
class Runtime;
}  // namespace pc

namespace quilton {

// What AdapterClass returns: the class of the active display adapter.
namespace adapter_class {
inline constexpr int16_t NoDisplay = 0;
inline constexpr int16_t Monochrome = 1;
inline constexpr int16_t Cga = 2;
inline constexpr int16_t EgaMonochrome = 3;
inline constexpr int16_t EgaColour = 4;
inline constexpr int16_t VgaMonochrome = 5;
inline constexpr int16_t VgaColour = 6;
inline constexpr int16_t McgaMonochrome = 7;
inline constexpr int16_t McgaColour = 8;
}  // namespace adapter_class

// A text-mode output file: every "\n" is stored as CR LF.
class OutputFile : public engine::TextSink {
public:
    virtual bool close() = 0;  // false when a write or the close failed
};

class Services {
public:
    Services(pc::Machine& machine, gfx::Graphics& graphics, pc::Runtime& runtime, pc::FarPtr transfer);

    // --- mouse (INT 33h) ---------------------------------------------------
    // AX = function, BX/CX/DX from the three words; afterwards BX -> *buttons,
    // CX halved (driver units -> screen pixels) -> *x, DX -> *y. AX is not passed on.
    void MouseCall(int16_t function, int16_t* buttons, int16_t* x, int16_t* y);
    // Functions 4, 7 and 8, called with their registers loaded directly.
    void MouseSetPosition(int16_t x, int16_t y);
    void MouseSetHorizontalRange(int16_t minimum, int16_t maximum);
    void MouseSetVerticalRange(int16_t minimum, int16_t maximum);

    // --- colour registers (INT 10h AH=10h) -----------------------------------
    void ReadPalette(common::Palette& palette);
    void LoadPalette(const common::Palette& palette);
    void SetColourRegister(int16_t reg, uint8_t red, uint8_t green, uint8_t blue);
    void GetColourRegister(int16_t reg, uint8_t* red, uint8_t* green, uint8_t* blue);

    // --- presence tests --------------------------------------------------------
    int16_t AdapterClass();
    int16_t MousePresent();

    // --- keyboard and time (DOS) ----------------------------------------------
    bool KeyWaiting();  // DOS 0Bh
    uint8_t ReadKey();  // DOS 07h: waits, no echo
    void Wait(uint32_t milliseconds);

    // --- the graphics screen ----------------------------------------------------
    gfx::Graphics& graphics() { return graphics_; }
    // The display memory at A000:0000, which is the picture being edited.
    std::span<uint8_t> Screen();
    pc::FarPtr ScreenAddress() const;
    // The 768 bytes in the program's own segment for data the machine reads by address.
    pc::FarPtr transfer() const { return transfer_; }
    std::span<uint8_t> TransferBuffer();

    // --- the text screen and the standard streams -------------------------------
    void ShowTextScreen(std::span<const uint8_t> screen);  // 4000 bytes into B800
    void GotoXY(int column, int row);                      // 1-based
    void TextColour(int colour);
    void PutCh(uint8_t ch);
    void ClrEol();
    uint8_t GetKey();                        // one key, no echo
    void ErrorPrint(std::string_view text);  // standard error, text mode, unbuffered
    void Print(std::string_view text);       // standard output, text mode

    // --- files, the command interpreter, the end ----------------------------------
    bool FileExists(const char* name);
    enum class ReadCheck { Readable, CannotOpen, CannotRead };
    // Opens the file for reading as raw bytes and reads up to count bytes of
    // it, to learn before anything depends on it whether it can be read.
    ReadCheck CheckReadable(const char* name, uint16_t count);
    // Opens the file for reading as raw bytes and reads up to count bytes in
    // one read to the far address; returns how many came (0 when it cannot open).
    uint16_t ReadRaw(const char* name, pc::FarPtr destination, uint16_t count);
    // Created for writing in text mode (emptied when it exists); null when it
    // cannot be created.
    std::unique_ptr<OutputFile> CreateTextFile(const char* name);
    bool RemoveFile(const char* name);
    bool RenameFile(const char* from, const char* to);
    int System(const char* commandLine);
    [[noreturn]] void Exit(int status);
    // A failure the program cannot go on after (memory that is not there):
    // leaves graphics mode, says what failed on standard error and ends the
    // program with status 1.
    [[noreturn]] void FatalError(const char* what);

private:
    void MouseSetPair(int16_t function, int16_t cx, int16_t dx);

    pc::Machine& machine_;
    gfx::Graphics& graphics_;
    pc::Runtime& runtime_;
    pc::FarPtr transfer_;
};

}  // namespace quilton
