#include "platform/pc/crt/runtime.h"

#include <algorithm>
#include <exception>

#include "platform/pc/dos/dos.h"
#include "platform/pc/calls/dos_call.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

// The runtime's own block: scratch space for DOS calls, then the buffers of
// standard output and standard error.
constexpr uint16_t kBlockParagraphs = 0x60;
constexpr uint16_t kPath = 0x0000;
constexpr uint16_t kExecArea = 0x0000;  // kExecAreaBytes, below the stream buffers
constexpr uint16_t kStdoutBuffer = 0x0200;
constexpr uint16_t kStderrBuffer = 0x0400;
constexpr uint16_t kStreamParagraphs = Stream::kBufferSize / 16;
constexpr uint16_t kEnvironmentWord = 0x2C;
constexpr uint16_t kDeviceBit = 0x80;
constexpr uint16_t kConsoleOutputBit = 0x02;

struct OpenMode {
    bool valid = false;
    char kind = 'r';
    bool update = false;
    bool text = true;
};

OpenMode parseMode(std::string_view mode) {
    OpenMode parsed;
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return parsed;
    parsed.kind = mode[0];
    for (char c : mode.substr(1)) {
        if (c == '+') {
            parsed.update = true;
        } else if (c == 'b') {
            parsed.text = false;
        } else if (c == 't') {
            parsed.text = true;
        } else {
            return parsed;
        }
    }
    parsed.valid = true;
    return parsed;
}

}  // namespace

Runtime::Runtime(Machine& machine) : machine_(machine), conio_(machine) {
    uncaughtAtStart_ = std::uncaught_exceptions();
    dosAlive_ = Dos::of(machine).lifetime();
    Registers psp;
    psp.ax = 0x6200;
    psp_ = dosCall(machine_, psp).bx;
    Registers allocate;
    allocate.ax = 0x4800;
    allocate.bx = kBlockParagraphs;
    allocate = dosCall(machine_, allocate);
    if (allocate.carry()) throw MachineFault("not enough memory for the C runtime's buffers");
    block_ = allocate.ax;
    stdout_ = makeStandardStream(1, isConsole(1) ? Stream::Buffering::Line : Stream::Buffering::Full, kStdoutBuffer);
    stderr_ = makeStandardStream(2, Stream::Buffering::None, kStderrBuffer);
}

Runtime::~Runtime() {
    // Only a normal return from main flushes here: never while an exit or a
    // halt unwinds, and never once DOS or this program is gone.
    if (dosAlive_.expired() || std::uncaught_exceptions() > uncaughtAtStart_) return;
    try {
        Registers psp;
        psp.ax = 0x6200;
        if (dosCall(machine_, psp).bx == psp_) fflush(nullptr);
    } catch (...) {
        // A destructor cannot pass the end of the run on; the run ends anyway.
    }
}

bool Runtime::isConsole(uint16_t handle) {
    Registers r;
    r.ax = 0x4400;
    r.bx = handle;
    r = dosCall(machine_, r);
    return !r.carry() && (r.dx & kDeviceBit) && (r.dx & kConsoleOutputBit);
}

Stream* Runtime::makeStandardStream(uint16_t handle, Stream::Buffering buffering, uint16_t bufferOffset) {
    Stream::Setup setup;
    setup.handle = handle;
    setup.canWrite = true;
    setup.text = true;
    setup.buffering = buffering;
    setup.buffer = scratch(bufferOffset);
    streams_.push_back({std::make_unique<Stream>(machine_, setup), 0});
    return streams_.back().stream.get();
}

Stream* Runtime::fopen(std::string_view path, std::string_view mode) {
    const OpenMode parsed = parseMode(mode);
    if (!parsed.valid) return nullptr;
    writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, 127));
    auto call = [&](uint16_t ax) {
        Registers r;
        r.ax = ax;
        r.cx = 0;
        r.ds = block_;
        r.dx = kPath;
        return dosCall(machine_, r);
    };
    Registers opened;
    if (parsed.kind == 'r') {
        opened = call(parsed.update ? 0x3D02 : 0x3D00);
    } else if (parsed.kind == 'w') {
        opened = call(0x3C00);
    } else {
        opened = call(parsed.update ? 0x3D02 : 0x3D01);
        if (opened.carry()) opened = call(0x3C00);
    }
    if (opened.carry()) return nullptr;
    const uint16_t handle = opened.ax;

    Registers allocate;
    allocate.ax = 0x4800;
    allocate.bx = kStreamParagraphs;
    allocate = dosCall(machine_, allocate);
    if (allocate.carry()) {
        Registers close;
        close.ax = 0x3E00;
        close.bx = handle;
        dosCall(machine_, close);
        return nullptr;
    }
    Stream::Setup setup;
    setup.handle = handle;
    setup.canRead = parsed.kind == 'r' || parsed.update;
    setup.canWrite = parsed.kind != 'r' || parsed.update;
    setup.text = parsed.text;
    setup.buffering = isConsole(handle) ? Stream::Buffering::Line : Stream::Buffering::Full;
    setup.buffer = FarPtr{allocate.ax, 0};
    streams_.push_back({std::make_unique<Stream>(machine_, setup), allocate.ax});
    Stream* stream = streams_.back().stream.get();
    if (parsed.kind == 'a') stream->seek(0, 2);
    return stream;
}

void Runtime::release(Stream* stream) {
    auto found = std::find_if(streams_.begin(), streams_.end(), [&](auto& owned) { return owned.stream.get() == stream; });
    if (found == streams_.end()) return;
    if (found->bufferBlock != 0) {
        Registers free;
        free.ax = 0x4900;
        free.es = found->bufferBlock;
        dosCall(machine_, free);
    }
    if (stream == stdout_) stdout_ = nullptr;
    if (stream == stderr_) stderr_ = nullptr;
    streams_.erase(found);
}

int Runtime::fclose(Stream* stream) {
    if (stream == nullptr) return Stream::kEof;
    const bool closed = stream->close();
    release(stream);
    return closed ? 0 : Stream::kEof;
}

int Runtime::fflush(Stream* stream) {
    if (stream != nullptr) return stream->flush() ? 0 : Stream::kEof;
    bool all = true;
    for (auto& owned : streams_) all = owned.stream->flush() && all;
    return all ? 0 : Stream::kEof;
}

int Runtime::fputc(int c, Stream* stream) {
    const int result = stream->putByte(uint8_t(c));
    stream->endOfCall();
    return result;
}

int Runtime::fputs(std::string_view text, Stream* stream) {
    int result = 0;
    for (char c : text) {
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
    if (size == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    for (; written < size * count; ++written) {
        if (stream->putByte(bytes[written]) == Stream::kEof) break;
    }
    stream->endOfCall();
    return written / size;
}

int Runtime::fgetc(Stream* stream) { return stream->getByte(); }

size_t Runtime::fread(void* data, size_t size, size_t count, Stream* stream) {
    if (size == 0) return 0;
    auto* bytes = static_cast<uint8_t*>(data);
    size_t done = 0;
    for (; done < size * count; ++done) {
        const int c = stream->getByte();
        if (c == Stream::kEof) break;
        bytes[done] = uint8_t(c);
    }
    return done / size;
}

size_t Runtime::freadFar(FarPtr destination, size_t bytes, Stream* stream) {
    return stream->readFar(destination, bytes);
}

int Runtime::fseek(Stream* stream, int32_t offset, int whence) { return stream->seek(offset, whence) ? 0 : -1; }

int32_t Runtime::ftell(Stream* stream) { return stream->tell(); }

int Runtime::access(std::string_view path, int mode) {
    writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, 127));
    Registers r;
    r.ax = 0x4300;
    r.ds = block_;
    r.dx = kPath;
    r = dosCall(machine_, r);
    if (r.carry()) return -1;
    if ((mode & 2) && (r.cx & 0x01)) return -1;  // read-only
    return 0;
}

int Runtime::remove(std::string_view path) {
    writeAsciz(machine_.memory(), scratch(kPath), path.substr(0, 127));
    Registers r;
    r.setAH(0x41);
    r.ds = block_;
    r.dx = kPath;
    return dosCall(machine_, r).carry() ? -1 : 0;
}

std::string Runtime::environmentValue(std::string_view name) {
    Registers psp;
    psp.ax = 0x6200;
    const uint16_t environment = machine_.memory().read16(FarPtr{dosCall(machine_, psp).bx, kEnvironmentWord});
    std::string entry;
    for (uint16_t offset = 0; offset < 0x8000; ++offset) {
        const char c = char(machine_.memory().read8(FarPtr{environment, offset}));
        if (c != '\0') {
            entry += c;
            continue;
        }
        if (entry.empty()) break;
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
        entry.clear();
    }
    return {};
}

int Runtime::system(std::string_view commandLine) {
    fflush(nullptr);
    const std::string interpreter = environmentValue("COMSPEC");
    if (interpreter.empty()) return -1;
    if (execProgram(machine_, scratch(kExecArea), interpreter, " /C " + std::string(commandLine)).carry()) return -1;
    Registers status;
    status.ax = 0x4D00;
    return dosCall(machine_, status).al();
}

void Runtime::exit(int status) {
    fflush(nullptr);
    Registers r;
    r.ax = uint16_t(0x4C00 | (status & 0xFF));
    dosCall(machine_, r);
    throw ProgramExit{uint8_t(status & 0xFF), false, 0};  // only if something kept DOS from ending it
}

}  // namespace pc
