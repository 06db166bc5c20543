/*
 * Maps the converter's console, file and exit needs onto the machine's C runtime. Each method
 * forwards to one runtime or conio call, and ProgramIo keeps no state beyond the references it was
 * built with. CreateTextFile returns a RuntimeOutputFile that owns its stream and remembers any
 * short write. It reports that failure from close, and the stream is closed once, by close or else
 * by the destructor.
 */
#include "converter/flow/program_io.h"

#include <vector>

#include "platform/pc/crt_runtime.h"

namespace quilton {

namespace {

class RuntimeOutputFile final : public OutputFile {
public:
    RuntimeOutputFile(pc::Runtime& runtime, pc::Stream* stream) : runtime_(runtime), stream_(stream) {}
    ~RuntimeOutputFile() override {
        if (stream_ != nullptr) runtime_.fclose(stream_);
    }

    // A short write sets failed_ for good, and later writes still go ahead; the failure shows only
    // through close. After close, stream_ is null and writes are ignored.
    void write(std::string_view bytes) override {
        if (stream_ != nullptr && runtime_.fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            failed_ = true;
        }
    }

    // A second close only reports failed_. Nulling stream_ keeps the destructor from closing the
    // same stream again.
    bool close() override {
        if (stream_ == nullptr) return !failed_;
        const bool closed = runtime_.fclose(stream_) == 0;
        stream_ = nullptr;
        return closed && !failed_;
    }

private:
    pc::Runtime& runtime_;
    pc::Stream* stream_;
    bool failed_ = false;
};

}  // namespace

ProgramIo::ProgramIo(pc::Machine& machine, pc::Runtime& runtime) : machine_(machine), runtime_(runtime) {}

void ProgramIo::ShowTextScreen(std::span<const uint8_t> screen) { runtime_.conio().puttext(screen); }

void ProgramIo::GotoXY(int column, int row) { runtime_.conio().gotoxy(column, row); }

void ProgramIo::TextColour(int colour) { runtime_.conio().textcolor(colour); }

void ProgramIo::PutCh(uint8_t ch) { runtime_.conio().putch(ch); }

void ProgramIo::ClrEol() { runtime_.conio().clreol(); }

void ProgramIo::ErrorPrint(std::string_view text) { runtime_.fputs(text, runtime_.standardError()); }

void ProgramIo::Print(std::string_view text) { runtime_.fputs(text, runtime_.standardOutput()); }

bool ProgramIo::FileExists(const char* name) { return runtime_.access(name, 0) == 0; }

// The bytes read are thrown away; only the stream's error indicator decides. A file shorter than
// count still counts as Readable, since reaching end of file is not an error for ferror.
ProgramIo::ReadCheck ProgramIo::CheckReadable(const char* name, uint16_t count) {
    pc::Stream* stream = runtime_.fopen(name, "rb");
    if (stream == nullptr) return ReadCheck::CannotOpen;
    std::vector<uint8_t> bytes(count);
    runtime_.fread(bytes.data(), 1, bytes.size(), stream);
    const bool failed = runtime_.ferror(stream);
    runtime_.fclose(stream);
    return failed ? ReadCheck::CannotRead : ReadCheck::Readable;
}

// A short file returns fewer than count bytes, so callers can compare the result with the size
// they asked for.
uint16_t ProgramIo::ReadRaw(const char* name, pc::FarPtr destination, uint16_t count) {
    pc::Stream* stream = runtime_.fopen(name, "rb");
    if (stream == nullptr) return 0;
    const size_t got = runtime_.freadFar(destination, count, stream);
    runtime_.fclose(stream);
    return uint16_t(got);
}

uint8_t ProgramIo::GetKey() { return uint8_t(runtime_.conio().getch()); }

std::unique_ptr<OutputFile> ProgramIo::CreateTextFile(const char* name) {
    // Mode "w" empties an existing file. It opens in text mode, which gives the CR LF line ends
    // that OutputFile documents.
    pc::Stream* stream = runtime_.fopen(name, "w");
    if (stream == nullptr) return nullptr;
    return std::make_unique<RuntimeOutputFile>(runtime_, stream);
}

bool ProgramIo::RemoveFile(const char* name) { return runtime_.remove(name) == 0; }

int ProgramIo::System(const char* commandLine) { return runtime_.system(commandLine); }

void ProgramIo::Exit(int status) { runtime_.exit(status); }

}  // namespace quilton
