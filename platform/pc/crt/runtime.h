// The C runtime a program on the virtual PC links against, as one object per
// program (there are no globals): `pc::Runtime rt(machine);` at the start of
// the program's main. It talks to the machine only through INT 21h and
// INT 10h, like the library of a DOS compiler:
//  - buffered streams over DOS handles (fopen "r", "rb", "w", "wb", "w+b",
//    "r+b", "a", "ab"; text mode turns "\n" into CR LF and back), returned
//    as Stream pointers that stay valid until fclose; fopen gives null when
//    DOS refuses;
//  - the standard streams: standard output (handle 1, buffered; on the
//    console flushed at each line end) and standard error (handle 2,
//    unbuffered), both in text mode;
//  - access (an existence test through 43h), system (COMSPEC /C through EXEC,
//    returning the status), exit (flushes every stream, then 4Ch);
//  - a divide-error handler of its own on INT 00h while the program runs;
//  - conio() for the text screen.
// Stream buffers are memory blocks taken from DOS (48h) for the current
// program. Returning from main flushes the streams (the destructor does it
// while its program is still the current one); ending through a DOS exit
// that did not come from exit() leaves unflushed output behind, as _exit does.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/crt/conio.h"
#include "platform/pc/crt/stream.h"

namespace pc {

class Machine;

class Runtime {
public:
    explicit Runtime(Machine& machine);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Stream* standardOutput() { return stdout_; }
    Stream* standardError() { return stderr_; }

    Stream* fopen(std::string_view path, std::string_view mode);
    int fclose(Stream* stream);            // 0, or kEof when the flush or close failed
    int fflush(Stream* stream = nullptr);  // null: every stream
    int fputc(int c, Stream* stream);
    int fputs(std::string_view text, Stream* stream);  // no line end added
    int fprintf(Stream* stream, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int vfprintf(Stream* stream, const char* format, va_list arguments) __attribute__((format(printf, 3, 0)));
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    size_t fwrite(const void* data, size_t size, size_t count, Stream* stream);
    int fgetc(Stream* stream);
    size_t fread(void* data, size_t size, size_t count, Stream* stream);
    // Reads up to `bytes` to a far address in the PC's memory (display memory, say).
    size_t freadFar(FarPtr destination, size_t bytes, Stream* stream);
    int fseek(Stream* stream, int32_t offset, int whence);
    int32_t ftell(Stream* stream);
    bool feof(Stream* stream) const { return stream->atEnd(); }
    bool ferror(Stream* stream) const { return stream->failed(); }

    // 0 when the file exists (mode 2: and may be written), else -1.
    int access(std::string_view path, int mode = 0);
    // Deletes the file (DOS 41h): 0, or -1 when DOS refuses.
    int remove(std::string_view path);
    // Renames the file (DOS 56h): 0, or -1 when DOS refuses (the new name exists, say).
    int rename(std::string_view from, std::string_view to);
    // The command interpreter of COMSPEC with "/C line"; its status, or -1 when it could not run.
    int system(std::string_view commandLine);
    [[noreturn]] void exit(int status);

    Conio& conio() { return conio_; }

    // The divide-error vector (INT 00h) as it was before the runtime pointed
    // it at its own handler; exit() and a return from main put it back, a
    // program that stays resident must do so itself.
    FarPtr divideErrorVectorAtStart() const { return divideErrorAtStart_; }

    // For a program about to stay resident, which keeps only what it asks DOS
    // to keep: flushes and closes every stream (the standard handles stay
    // open), puts the divide-error vector back and gives the runtime's own
    // block and the streams' buffers back to DOS. Nothing of the runtime may
    // be used afterwards.
    void giveBackMemory();

private:
    struct OwnedStream {
        std::unique_ptr<Stream> stream;
        uint16_t bufferBlock = 0;  // a DOS memory block to give back at fclose; 0 for the standard streams
    };

    Stream* makeStandardStream(uint16_t handle, Stream::Buffering buffering, uint16_t bufferOffset);
    void release(Stream* stream);
    std::string environmentValue(std::string_view name);
    FarPtr scratch(uint16_t offset) const { return FarPtr{block_, offset}; }

    Machine& machine_;
    Conio conio_;
    uint16_t block_ = 0;  // scratch area and the standard streams' buffers
    uint16_t psp_ = 0;
    FarPtr divideErrorAtStart_{};
    int uncaughtAtStart_ = 0;
    std::weak_ptr<const void> dosAlive_;
    std::vector<OwnedStream> streams_;
    Stream* stdout_ = nullptr;
    Stream* stderr_ = nullptr;
};

}  // namespace pc
