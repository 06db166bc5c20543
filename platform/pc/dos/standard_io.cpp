/*
 * Console I/O for handles 0 and 1. A handle counts as redirected when its open file is not the
 * console. Redirected input is pulled one byte at a time through handle_io::read into the kernel's
 * character buffer. Output either goes to the console writer or through handle_io::write, so
 * redirected output moves the file position like any write.
 */
#include "platform/pc/dos/private/standard_io.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/pc/core/machine.h"
#include "platform/pc/dos/private/console_input.h"
#include "platform/pc/dos/private/handle_io.h"
#include "platform/pc/dos/private/handles.h"
#include "platform/pc/dos/private/kernel.h"

namespace pc::standard_io {

namespace {

constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kStandardOutput = 1;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;

// A handle with no open file counts as the console.
bool redirected(DosKernel& k, uint16_t handle) {
    const OpenFile* file = dos_handles::lookup(k, handle);
    return file != nullptr && file->kind != OpenFile::Kind::Console;
}

// The next byte of the redirected input; nothing at its end.
std::optional<uint8_t> nextByte(DosKernel& k) {
    const FarPtr buffer = k.data.characterBuffer();
    const DosResult<uint16_t> got = handle_io::read(k, kStandardInput, buffer, 1);
    // A read error and the end of input both give nothing.
    if (!got.ok() || got.value == 0) return std::nullopt;
    return k.machine.memory().read8(buffer);
}

}  // namespace

bool inputRedirected(DosKernel& k) { return redirected(k, kStandardInput); }

uint8_t readKey(DosKernel& k) {
    if (!inputRedirected(k)) return console_input::waitForCharacter(k);
    return nextByte(k).value_or(kEndOfFile);
}

// Characters beyond capacity - 1 are still read and dropped, so the whole line is consumed:
// capacity 4 with "ABCDE\r\n" gives "ABC".
std::string readRedirectedLine(DosKernel& k, size_t capacity) {
    std::string line;
    for (;;) {
        const std::optional<uint8_t> c = nextByte(k);
        if (!c || *c == kLineFeed) break;
        if (*c == kCarriageReturn) {
            // The LF of a CR LF belongs to this line end, anything else to the next line.
            OpenFile* file = dos_handles::lookup(k, kStandardInput);
            const std::optional<uint8_t> after = nextByte(k);
            // Only a host file can take back the byte read past a lone CR, by stepping its
            // position back. From other kinds that byte stays consumed.
            if (after && *after != kLineFeed && file->kind == OpenFile::Kind::HostFile) --file->position;
            break;
        }
        if (line.size() + 1 < capacity) line += char(*c);
    }
    // The echo ends with a CR only, not an LF.
    for (char c : line + "\r") writeOutput(k, uint8_t(c));
    return line;
}

void writeOutput(DosKernel& k, FarPtr text, uint16_t count) {
    if (redirected(k, kStandardOutput)) {
        handle_io::write(k, kStandardOutput, text, count);
        return;
    }
    // Console output is copied out of the PC's memory and sent to console 1.
    std::vector<uint8_t> bytes(count);
    for (uint16_t i = 0; i < count; ++i) bytes[i] = k.machine.memory().read8(text + i);
    k.console.write(1, bytes);
}

void writeOutput(DosKernel& k, uint8_t character) {
    if (!redirected(k, kStandardOutput)) return k.console.write(1, character);
    // A single character goes through the character buffer because handle_io writes from PC
    // memory.
    const FarPtr buffer = k.data.characterBuffer();
    k.machine.memory().write8(buffer, character);
    handle_io::write(k, kStandardOutput, buffer, 1);
}

}  // namespace pc::standard_io
