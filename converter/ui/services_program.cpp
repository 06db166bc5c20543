// The text screen, the standard streams, files, the command interpreter and
// the program's end, through the C runtime.
#include <string>
#include <vector>

#include "converter/ui/services.h"
#include "platform/gfx/graphics.h"
#include "platform/pc/crt/runtime.h"

namespace quilton {

namespace {

// An output file over one runtime stream that it owns: a short write marks it failed for good, and
// close reports that along with the close's own result.
class RuntimeOutputFile final : public OutputFile {
public:
    RuntimeOutputFile(pc::Runtime& runtime, pc::Stream* stream) : runtime_(runtime), stream_(stream) {}
    // Closes a stream that close() was not called for; the result is lost here.
    ~RuntimeOutputFile() override {
        if (stream_ != nullptr) runtime_.fclose(stream_);
    }

    void write(std::string_view bytes) override {
        if (stream_ != nullptr && runtime_.fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            failed_ = true;
        }
    }

    bool close() override {
        // A second close finds the stream cleared and reports only the earlier write failures.
        if (stream_ == nullptr) return !failed_;
        const bool closed = runtime_.fclose(stream_) == 0;
        // Cleared so that the destructor does not close the stream again.
        stream_ = nullptr;
        return closed && !failed_;
    }

private:
    pc::Runtime& runtime_;
    pc::Stream* stream_;
    bool failed_ = false;
};

}  // namespace

void Services::ShowTextScreen(std::span<const uint8_t> screen) { runtime_.conio().puttext(screen); }

void Services::GotoXY(int column, int row) { runtime_.conio().gotoxy(column, row); }

void Services::TextColour(int colour) { runtime_.conio().textcolor(colour); }

void Services::PutCh(uint8_t ch) { runtime_.conio().putch(ch); }

void Services::ClrEol() { runtime_.conio().clreol(); }

uint8_t Services::GetKey() { return uint8_t(runtime_.conio().getch()); }

void Services::ErrorPrint(std::string_view text) { runtime_.fputs(text, runtime_.standardError()); }

void Services::Print(std::string_view text) { runtime_.fputs(text, runtime_.standardOutput()); }

// Mode 0 asks only whether the name exists.
bool Services::FileExists(const char* name) { return runtime_.access(name, 0) == 0; }

// Reads up to count bytes into a scratch buffer and looks only at the error flag, so a file
// shorter than count, or a count of 0, still counts as readable.
Services::ReadCheck Services::CheckReadable(const char* name, uint16_t count) {
    pc::Stream* stream = runtime_.fopen(name, "rb");
    if (stream == nullptr) return ReadCheck::CannotOpen;
    std::vector<uint8_t> bytes(count);
    runtime_.fread(bytes.data(), 1, bytes.size(), stream);
    const bool failed = runtime_.ferror(stream);
    runtime_.fclose(stream);
    return failed ? ReadCheck::CannotRead : ReadCheck::Readable;
}

// Returns the bytes read into the far destination; a file that cannot be opened and an empty one
// both give 0.
uint16_t Services::ReadRaw(const char* name, pc::FarPtr destination, uint16_t count) {
    pc::Stream* stream = runtime_.fopen(name, "rb");
    if (stream == nullptr) return 0;
    const size_t got = runtime_.freadFar(destination, count, stream);
    runtime_.fclose(stream);
    return uint16_t(got);
}

// Text mode, truncating an existing file; null when the open fails, so callers test it before
// writing.
std::unique_ptr<OutputFile> Services::CreateTextFile(const char* name) {
    pc::Stream* stream = runtime_.fopen(name, "w");
    if (stream == nullptr) return nullptr;
    return std::make_unique<RuntimeOutputFile>(runtime_, stream);
}

bool Services::RemoveFile(const char* name) { return runtime_.remove(name) == 0; }

bool Services::RenameFile(const char* from, const char* to) { return runtime_.rename(from, to) == 0; }

int Services::System(const char* commandLine) { return runtime_.system(commandLine); }

void Services::Exit(int status) { runtime_.exit(status); }

void Services::FatalError(const char* what) {
    // Leaves graphics first, then prints the prefixed message to standard error and exits with
    // status 1.
    graphics_.closegraph();
    ErrorPrint(std::string("QUILTON: ") + what + "\n");
    Exit(1);
}

}  // namespace quilton
