/*
 * Builds a per-program C library on top of DOS. The constructor takes a DOS memory block for
 * scratch space and the standard streams' buffers, creates standard output and standard error, and
 * points INT 00h at a native handler. Every Stream lives in streams_ together with the DOS block
 * behind its buffer, and fopen, fclose and release keep that list and the blocks in step. File
 * calls copy their names into the scratch area as ASCIZ strings before calling INT 21h. The
 * destructor, exit() and giveBackMemory() each put the INT 00h vector back; only giveBackMemory
 * returns the runtime's own block.
 */
#include "platform/pc/crt/runtime.h"

#include <algorithm>
#include <exception>

#include "platform/pc/calls/dos_text.h"
#include "platform/pc/calls/environment_view.h"
#include "platform/pc/calls/exec_block.h"
#include "platform/pc/calls/file_attributes.h"
#include "platform/pc/calls/int21.h"
#include "platform/pc/calls/psp_view.h"
#include "platform/pc/core/machine.h"
#include "platform/pc/dos/dos.h"

namespace pc {

namespace {

// The runtime's own block: scratch space for DOS calls, the buffers of
// standard output and standard error, and the divide-error handler's entry.
constexpr uint16_t kBlockParagraphs = 0x61;
// The block is 61h paragraphs, 610h bytes, so the divide-error entry at 600h gets the last 16
// bytes; the exec area and the first path share offset 0, so an EXEC block overwrites a name
// written there.
constexpr uint16_t kPath = 0x0000;
constexpr uint16_t kSecondPath = 0x0100;  // a rename's new name
// Names are cut to 127 characters, leaving room for the terminating zero below offset 100h.
constexpr size_t kMaxPath = 127;
constexpr uint16_t kExecArea = 0x0000;  // kExecAreaBytes, below the stream buffers
constexpr uint16_t kStdoutBuffer = 0x0200;
constexpr uint16_t kStderrBuffer = 0x0400;
// Each fopen buffer is its own DOS block of this many paragraphs.
constexpr uint16_t kStreamParagraphs = Stream::kBufferSize / 16;
constexpr uint16_t kDivideErrorEntry = 0x0600;
constexpr std::string_view kDivideErrorMessage = "Divide error\r\n";
constexpr uint8_t kDivideErrorStatus = 3;

// INT 00h while the program runs: says so on standard error and ends it, as
// the start-up code of a DOS C program arranges.
void divideError(Machine& machine, FarPtr scratch) {
    // The message is copied into PC memory because writeFile takes a far address there.
    for (size_t i = 0; i < kDivideErrorMessage.size(); ++i) {
        machine.memory().write8(scratch + uint16_t(i), uint8_t(kDivideErrorMessage[i]));
    }
    int21::writeFile(machine, 2, scratch, uint16_t(kDivideErrorMessage.size()));
    int21::exit(machine, kDivideErrorStatus);
}

}  // namespace

Runtime::Runtime(Machine& machine) : machine_(machine), conio_(machine) {
    // Counts exceptions in flight now, so the destructor can tell a normal return from unwinding.
    uncaughtAtStart_ = std::uncaught_exceptions();
    // Keeps a weak reference to DOS's lifetime token; once DOS is gone it expires and the
    // destructor does nothing.
    dosAlive_ = Dos::of(machine).lifetime();
    psp_ = int21::getPspAddress(machine_);
    const int21::Allocation block = int21::allocateMemory(machine_, kBlockParagraphs);
    // A failed allocation throws rather than running without buffers.
    if (!block.ok()) throw MachineFault("not enough memory for the C runtime's buffers");
    block_ = block.segment;
    // Standard output is line-buffered only when handle 1 is the console; redirected to a file it
    // is fully buffered.
    stdout_ = makeStandardStream(1, Stream::isConsole(machine_, 1) ? Stream::Buffering::Line : Stream::Buffering::Full,
                                 kStdoutBuffer);
    stderr_ = makeStandardStream(2, Stream::Buffering::None, kStderrBuffer);
    // Saved before the handler is installed, so exit, the destructor and giveBackMemory can
    // restore it.
    divideErrorAtStart_ = int21::getVector(machine_, 0x00);
    // The handler's entry is placed inside the runtime's block, and the lambda captures the
    // scratch path address rather than this, so it writes its message there.
    const FarPtr handler = machine_.installNative(
        scratch(kDivideErrorEntry), [text = scratch(kPath)](Machine& m, Registers&) { divideError(m, text); },
        "C runtime divide-error handler");
    int21::setVector(machine_, 0x00, handler);
}

Runtime::~Runtime() {
    // Only a normal return from main flushes here: never while an exit or a
    // halt unwinds, and never once DOS or this program is gone.
    if (dosAlive_.expired() || std::uncaught_exceptions() > uncaughtAtStart_) return;
    try {
        // Flushing and restoring happen only while the program that built this runtime is still
        // current, since the streams' handles and blocks belong to it.
        if (int21::getPspAddress(machine_) == psp_) {
            fflush(nullptr);
            int21::setVector(machine_, 0x00, divideErrorAtStart_);
        }
    } catch (...) {
        // A destructor cannot pass the end of the run on; the run ends anyway.
    }
}

Stream* Runtime::makeStandardStream(uint16_t handle, Stream::Buffering buffering, uint16_t bufferOffset) {
    Stream::Setup setup;
    setup.handle = handle;
    setup.canWrite = true;
    setup.text = true;
    setup.buffering = buffering;
    setup.buffer = scratch(bufferOffset);
    // The standard streams record buffer block 0, so release and giveBackMemory never free their
    // buffers, which sit in the runtime's block.
    streams_.push_back({std::make_unique<Stream>(machine_, setup), 0});
    return streams_.back().stream.get();
}

Stream* Runtime::fopen(std::string_view path, std::string_view mode) {
    const int21::Allocation buffer = int21::allocateMemory(machine_, kStreamParagraphs);
    if (!buffer.ok()) return nullptr;
    // A path longer than 127 characters is truncated before DOS sees it.
    const FarPtr name = writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, kMaxPath));
    std::optional<Stream> opened = Stream::open(machine_, name, mode, FarPtr{buffer.segment, 0});
    if (!opened) {
        // The buffer block is freed when the mode is invalid or DOS refuses the open, so a failed
        // fopen holds no memory.
        int21::freeMemory(machine_, buffer.segment);
        return nullptr;
    }
    // The opened Stream is moved to a heap object, so the returned pointer stays put while
    // streams_ grows.
    streams_.push_back({std::make_unique<Stream>(*opened), buffer.segment});
    return streams_.back().stream.get();
}

void Runtime::release(Stream* stream) {
    auto found =
        std::find_if(streams_.begin(), streams_.end(), [&](auto& owned) { return owned.stream.get() == stream; });
    if (found == streams_.end()) return;
    // release neither flushes nor closes; fclose does that before calling it.
    if (found->bufferBlock != 0) {
        int21::freeMemory(machine_, found->bufferBlock);
    }
    // After a standard stream is closed, standardOutput() or standardError() returns null.
    if (stream == stdout_) stdout_ = nullptr;
    if (stream == stderr_) stderr_ = nullptr;
    streams_.erase(found);
}

int Runtime::fclose(Stream* stream) {
    if (stream == nullptr) return Stream::kEof;
    const bool closed = stream->close();
    release(stream);
    // The stream is released even when the close fails, so the pointer is invalid after fclose
    // either way.
    return closed ? 0 : Stream::kEof;
}

int Runtime::fflush(Stream* stream) {
    if (stream != nullptr) return stream->flush() ? 0 : Stream::kEof;
    bool all = true;
    // flush is called before the &&, so every stream is flushed even after one fails.
    for (auto& owned : streams_) all = owned.stream->flush() && all;
    return all ? 0 : Stream::kEof;
}

int Runtime::fputc(int c, Stream* stream) {
    const int result = stream->putByte(uint8_t(c));
    // endOfCall flushes an unbuffered stream, so standard error reaches DOS once per call rather
    // than once per byte.
    stream->endOfCall();
    return result;
}

int Runtime::fputs(std::string_view text, Stream* stream) {
    int result = 0;
    for (char c : text) {
        // Writing stops at the first failed byte; the bytes before it stay written or buffered.
        if (stream->putByte(uint8_t(c)) == Stream::kEof) {
            result = Stream::kEof;
            break;
        }
    }
    stream->endOfCall();
    return result;
}

int Runtime::vfprintf(Stream* stream, const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    // Measures the length with a copy of the arguments, because a va_list can be consumed only
    // once; the string then gets one extra byte for the zero, cut off before writing. For "%d"
    // with 42 the length is 2, the buffer 3, the text "42".
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) return -1;
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(size_t(length));
    return fputs(text, stream) == Stream::kEof ? -1 : length;
}

int Runtime::fprintf(Stream* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = vfprintf(stream, format, arguments);
    va_end(arguments);
    return result;
}

int Runtime::printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = vfprintf(stdout_, format, arguments);
    va_end(arguments);
    return result;
}

size_t Runtime::fwrite(const void* data, size_t size, size_t count, Stream* stream) {
    // Size 0 returns 0 at once, which also keeps the final division from dividing by zero.
    if (size == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    for (; written < size * count; ++written) {
        if (stream->putByte(bytes[written]) == Stream::kEof) break;
    }
    stream->endOfCall();
    // Only whole items count: with size 4, count 3 and a failure at byte 10, the result is 2.
    return written / size;
}

int Runtime::fgetc(Stream* stream) { return stream->getByte(); }

size_t Runtime::fread(void* data, size_t size, size_t count, Stream* stream) {
    if (size == 0) return 0;
    // A short read counts whole items only, though the bytes of a partial item are still stored.
    return stream->read(std::span(static_cast<uint8_t*>(data), size * count)) / size;
}

size_t Runtime::freadFar(FarPtr destination, size_t bytes, Stream* stream) {
    return stream->readFar(destination, bytes);
}

int Runtime::fseek(Stream* stream, int32_t offset, int whence) { return stream->seek(offset, whence) ? 0 : -1; }

int32_t Runtime::ftell(Stream* stream) { return stream->tell(); }

int Runtime::access(std::string_view path, int mode) {
    // The attribute query of DOS 43h serves as the existence test.
    const auto attributes =
        int21::getAttributes(machine_, writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, kMaxPath)));
    if (!attributes.ok()) return -1;
    // Only mode bit 2, writing, is checked, and a read-only file fails it.
    if ((mode & 2) && (attributes.value & file_attribute::ReadOnly)) return -1;
    return 0;
}

int Runtime::remove(std::string_view path) {
    return int21::deleteFile(machine_, writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, kMaxPath))).ok()
               ? 0
               : -1;
}

int Runtime::rename(std::string_view from, std::string_view to) {
    Memory& memory = machine_.memory();
    const FarPtr oldName = writeAsciz(memory, scratch(kPath), from.substr(0, kMaxPath));
    // The new name goes to its own area at 100h, so the old name at 0 stays intact.
    const FarPtr newName = writeAsciz(memory, scratch(kSecondPath), to.substr(0, kMaxPath));
    return int21::renameFile(machine_, oldName, newName).ok() ? 0 : -1;
}

std::string Runtime::environmentValue(std::string_view name) {
    // The environment segment comes from the current program's PSP, not from the saved psp_.
    const uint16_t environment = PspView(machine_.memory(), int21::getPspAddress(machine_)).environment();
    return EnvironmentView(machine_.memory(), environment).value(name);
}

int Runtime::system(std::string_view commandLine) {
    // Flushing first makes output already written appear before the child's output.
    fflush(nullptr);
    const std::string interpreter = environmentValue("COMSPEC");
    // Without COMSPEC in the environment nothing runs and the result is -1.
    if (interpreter.empty()) return -1;
    // The command tail is " /C " followed by the line; system("dir") passes " /C dir".
    if (!int21::execProgram(machine_, scratch(kExecArea), interpreter, " /C " + std::string(commandLine)).ok())
        return -1;
    return int21::returnCode(machine_).status;
}

void Runtime::giveBackMemory() {
    // Streams with their own blocks are closed and their blocks freed; the standard streams are
    // only flushed, so handles 1 and 2 stay open.
    for (auto& owned : streams_) {
        if (owned.bufferBlock != 0) {
            owned.stream->close();
            int21::freeMemory(machine_, owned.bufferBlock);
        } else {
            owned.stream->flush();
        }
    }
    streams_.clear();
    stdout_ = stderr_ = nullptr;
    int21::setVector(machine_, 0x00, divideErrorAtStart_);
    // The native handler is removed before the block that holds its entry goes back to DOS.
    machine_.removeNative(scratch(kDivideErrorEntry));
    int21::freeMemory(machine_, block_);
    block_ = 0;
}

void Runtime::exit(int status) {
    fflush(nullptr);
    int21::setVector(machine_, 0x00, divideErrorAtStart_);
    // Only the low 8 bits of the status reach DOS; exit(256) ends with status 0.
    int21::exit(machine_, uint8_t(status & 0xFF));
}

}  // namespace pc
