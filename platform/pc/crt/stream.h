// A buffered stream over a DOS handle, as the C library's FILE: its buffer
// lies in the PC's memory (a block the runtime took from DOS), so every
// flush is one DOS write of the buffer and every fill one DOS read into it.
// Text mode stores "\n" as CR LF and reads CR LF back as "\n"; binary mode
// passes bytes unchanged. A stream is fully buffered, line buffered (flushed
// after each "\n", for the console) or unbuffered (flushed at the end of
// every library call). Streams are made and owned by pc::Runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/pc/core/memory.h"

namespace pc {

class Machine;

class Stream {
public:
    static constexpr int kEof = -1;
    static constexpr uint16_t kBufferSize = 512;

    enum class Buffering { Full, Line, None };

    struct Setup {
        uint16_t handle = 0;
        bool canRead = false;
        bool canWrite = false;
        bool text = true;
        Buffering buffering = Buffering::Full;
        FarPtr buffer{};  // kBufferSize bytes in the PC's memory
    };

    Stream(Machine& machine, const Setup& setup);
    // Opens or creates the file at `path` (an ASCIZ name in the PC's memory)
    // as fopen's mode says ("r", "w", "a", each with "+", "b" or "t"), buffered
    // in the kBufferSize bytes at `buffer`; nothing when the mode is none of
    // these or DOS refuses. "a" starts at the end.
    static std::optional<Stream> open(Machine& machine, FarPtr path, std::string_view mode, FarPtr buffer);
    // Whether the handle is the console's output, which is line buffered.
    static bool isConsole(Machine& machine, uint16_t handle);

    uint16_t handle() const { return setup_.handle; }
    FarPtr buffer() const { return setup_.buffer; }

    int putByte(uint8_t c);  // the byte, or kEof on a failed write
    int getByte();           // the byte, or kEof at the end or on an error
    // As many bytes as getByte would give one by one, fewer at the end or on
    // an error; a binary stream copies them out of its buffer in pieces.
    size_t read(std::span<uint8_t> bytes);
    // Reads raw bytes straight to a far address when the buffer is empty and
    // the stream is binary: a whole picture in one DOS read.
    size_t readFar(FarPtr destination, size_t count);

    bool flush();
    // Called at the end of each library call: an unbuffered stream empties its buffer.
    void endOfCall();
    bool seek(int32_t offset, int whence);  // whence 0 start, 1 current, 2 end
    int32_t tell();
    bool close();  // flushes and closes the handle

    bool atEnd() const { return eof_; }
    bool failed() const { return error_; }
    void clearError() { eof_ = error_ = false; }

private:
    enum class Direction { None, Reading, Writing };

    int rawByte();
    bool fill();
    bool putRaw(uint8_t c);
    bool settleReading();  // back from reading to the logical position

    Machine& machine_;
    Setup setup_;
    Direction direction_ = Direction::None;
    uint16_t count_ = 0;     // bytes in the buffer (written, or read from DOS)
    uint16_t position_ = 0;  // next byte to hand out when reading
    int pushedBack_ = kEof;  // a raw byte read ahead after a CR in text mode
    bool eof_ = false;
    bool error_ = false;
};

}  // namespace pc
