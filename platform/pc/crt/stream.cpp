/*
 * Runs one buffered stream over a DOS handle, with a single buffer in PC memory that holds either
 * pending output or read-ahead input, never both: direction_ says which, count_ and position_ say
 * how full it is and how far reading has got, and pushedBack_ keeps one byte taken back while
 * folding CR LF. Changing from writing to reading flushes, and changing from reading to writing
 * moves the DOS position back over the unread bytes, so DOS's position matches what the program
 * has consumed. Text mode writes LF as CR LF and reads CR LF as LF.
 */
#include "platform/pc/crt/stream.h"

#include <algorithm>
#include <array>

#include "platform/pc/calls/int21.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

struct OpenMode {
    bool valid = false;
    char kind = 'r';
    bool update = false;
    bool text = true;
};

// The first character must be r, w or a; after it, +, b and t may come in any order and may
// repeat, and any other character leaves valid false. "rb+" is valid, "rw" is not.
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

// Bits of the DOS device information word: bit 7 marks a device, bit 1 the console output device;
// isConsole needs both.
constexpr uint16_t kDeviceBit = 0x80;
constexpr uint16_t kConsoleOutputBit = 0x02;

}  // namespace

Stream::Stream(Machine& machine, const Setup& setup) : machine_(machine), setup_(setup) {}

std::optional<Stream> Stream::open(Machine& machine, FarPtr path, std::string_view mode, FarPtr buffer) {
    const OpenMode parsed = parseMode(mode);
    if (!parsed.valid) return std::nullopt;
    using int21::Access;
    DosResult<uint16_t> opened;
    if (parsed.kind == 'r') {
        // "r" only opens an existing file, "w" always creates, and "a" opens for writing.
        opened = int21::openFile(machine, path, parsed.update ? Access::ReadWrite : Access::Read);
    } else if (parsed.kind == 'w') {
        opened = int21::createFile(machine, path);
    } else {
        opened = int21::openFile(machine, path, parsed.update ? Access::ReadWrite : Access::Write);
        // Any failure of the open leads to a create attempt, not only a missing file.
        if (!opened.ok()) opened = int21::createFile(machine, path);
    }
    if (!opened.ok()) return std::nullopt;

    Setup setup;
    setup.handle = opened.value;
    // "r" can read and "w" and "a" can write; "+" gives both.
    setup.canRead = parsed.kind == 'r' || parsed.update;
    setup.canWrite = parsed.kind != 'r' || parsed.update;
    setup.text = parsed.text;
    setup.buffering = isConsole(machine, setup.handle) ? Buffering::Line : Buffering::Full;
    setup.buffer = buffer;
    Stream stream(machine, setup);
    // Append seeks to the end once, at open; later writes go wherever the position then is.
    if (parsed.kind == 'a') stream.seek(0, 2);
    return stream;
}

bool Stream::isConsole(Machine& machine, uint16_t handle) {
    const auto info = int21::deviceInformation(machine, handle);
    return info.ok() && (info.value & kDeviceBit) && (info.value & kConsoleOutputBit);
}

bool Stream::flush() {
    // With nothing to write, a writing stream is set back to None, while a reading stream is left
    // untouched, so flush never throws away read-ahead.
    if (direction_ != Direction::Writing || count_ == 0) {
        if (direction_ == Direction::Writing) direction_ = Direction::None;
        return true;
    }
    const auto written = int21::writeFile(machine_, setup_.handle, setup_.buffer, count_);
    // A short write counts as failure; the buffer is emptied either way, so those bytes are
    // dropped and error_ is set.
    const bool complete = written.ok() && written.value == count_;
    count_ = 0;
    direction_ = Direction::None;
    if (!complete) error_ = true;
    return complete;
}

void Stream::endOfCall() {
    if (setup_.buffering == Buffering::None) flush();
}

bool Stream::settleReading() {
    if (direction_ != Direction::Reading) return true;
    // DOS has read ahead of what the program took: move its position back.
    const int32_t unread = int32_t(count_ - position_) + (pushedBack_ != kEof ? 1 : 0);
    count_ = position_ = 0;
    pushedBack_ = kEof;
    direction_ = Direction::None;
    if (unread == 0) return true;
    return int21::seek(machine_, setup_.handle, -unread, int21::SeekFrom::Current).ok();
}

bool Stream::putRaw(uint8_t c) {
    machine_.memory().write8(setup_.buffer + count_, c);
    ++count_;
    // The buffer is flushed when it fills; the result is false only if that flush fails.
    return count_ < kBufferSize || flush();
}

int Stream::putByte(uint8_t c) {
    if (!setup_.canWrite) {
        error_ = true;
        return kEof;
    }
    if (direction_ == Direction::Reading && !settleReading()) {
        error_ = true;
        return kEof;
    }
    direction_ = Direction::Writing;
    // In text mode LF goes out as CR then LF; if the CR fails, the LF is not written.
    if (setup_.text && c == '\n' && !putRaw('\r')) return kEof;
    if (!putRaw(c)) return kEof;
    // A line-buffered stream also flushes after each LF.
    if (setup_.buffering == Buffering::Line && c == '\n' && !flush()) return kEof;
    return c;
}

bool Stream::fill() {
    const auto got = int21::readFile(machine_, setup_.handle, setup_.buffer, kBufferSize);
    position_ = 0;
    count_ = got.value;
    if (!got.ok()) error_ = true;
    // eof_ is set only when DOS reported success with zero bytes; a failed read sets error_
    // instead.
    if (count_ == 0) eof_ = got.ok();
    return count_ > 0;
}

int Stream::rawByte() {
    if (pushedBack_ != kEof) {
        const int c = pushedBack_;
        pushedBack_ = kEof;
        return c;
    }
    // The buffer is refilled only once it is used up.
    if (position_ >= count_ && !fill()) return kEof;
    return machine_.memory().read8(setup_.buffer + position_++);
}

int Stream::getByte() {
    if (!setup_.canRead) {
        error_ = true;
        return kEof;
    }
    if (direction_ == Direction::Writing && !flush()) return kEof;
    direction_ = Direction::Reading;
    const int c = rawByte();
    // Binary streams, and any byte other than CR, pass straight through.
    if (!setup_.text || c != '\r') return c;
    const int next = rawByte();
    if (next == '\n') return '\n';
    // A CR not followed by LF is returned as it is, and the following byte is kept for the next
    // call; CR then 'A' gives CR, then 'A'.
    pushedBack_ = next;
    return c;
}

size_t Stream::read(std::span<uint8_t> bytes) {
    size_t done = 0;
    // Text streams, and streams that cannot read (getByte then sets the error), go one byte at a
    // time.
    if (setup_.text || !setup_.canRead) {  // CR LF pairs are folded a byte at a time
        for (; done < bytes.size(); ++done) {
            const int c = getByte();
            if (c == kEof) break;
            bytes[done] = uint8_t(c);
        }
        return done;
    }
    if (direction_ == Direction::Writing && !flush()) return 0;
    direction_ = Direction::Reading;
    // A pushed-back byte comes first, so it is not lost.
    if (pushedBack_ != kEof && !bytes.empty()) {
        bytes[done++] = uint8_t(pushedBack_);
        pushedBack_ = kEof;
    }
    while (done < bytes.size()) {
        if (position_ >= count_ && !fill()) break;
        // Copies as much as the buffer holds and the caller still wants; with 300 bytes buffered
        // and 1000 wanted it copies 300, then refills.
        const auto piece = uint16_t(std::min<size_t>(count_ - position_, bytes.size() - done));
        machine_.memory().copyOut(setup_.buffer + position_, bytes.subspan(done, piece));
        position_ = uint16_t(position_ + piece);
        done += piece;
    }
    return done;
}

size_t Stream::readFar(FarPtr destination, size_t count) {
    const bool bufferEmpty = direction_ != Direction::Reading || (position_ >= count_ && pushedBack_ == kEof);
    // DOS reads straight into the destination only for a readable binary stream with nothing
    // buffered and a request of at least one buffer; otherwise the data passes through read() in
    // buffer-sized pieces.
    if (setup_.text || !bufferEmpty || count < kBufferSize || !setup_.canRead) {
        std::array<uint8_t, kBufferSize> piece{};
        size_t done = 0;
        while (done < count) {
            const size_t wanted = std::min<size_t>(count - done, piece.size());
            const size_t got = read(std::span(piece).first(wanted));
            machine_.memory().copyIn(destination + uint16_t(done), std::span(piece).first(got));
            done += got;
            // A short piece means end of file or an error, so the loop stops.
            if (got < wanted) break;
        }
        return done;
    }
    if (direction_ == Direction::Writing && !flush()) return 0;
    size_t done = 0;
    while (done < count) {
        // One DOS read takes at most FFFFh bytes, so larger requests go in chunks.
        const uint16_t chunk = uint16_t(std::min<size_t>(count - done, 0xFFFF));
        const uint32_t linear = destination.linear() + uint32_t(done);
        const auto got =
            int21::readFile(machine_, setup_.handle, FarPtr{uint16_t(linear >> 4), uint16_t(linear & 0x0F)}, chunk);
        if (!got.ok()) {
            error_ = true;
            break;
        }
        done += got.value;
        // A short chunk marks end of file.
        if (got.value < chunk) {
            eof_ = true;
            break;
        }
    }
    return done;
}

bool Stream::seek(int32_t offset, int whence) {
    if (whence < 0 || whence > 2) return false;
    if (whence == 1 && direction_ == Direction::Reading) {
        // Relative seeks are corrected by the unread read-ahead, because DOS's position is ahead
        // of the program's; seek(0, 1) with 20 bytes unread becomes -20.
        offset -= int32_t(count_ - position_) + (pushedBack_ != kEof ? 1 : 0);
    }
    // Pending output is flushed before the DOS seek, so it lands at the old position.
    if (!flush()) return false;
    count_ = position_ = 0;
    pushedBack_ = kEof;
    direction_ = Direction::None;
    if (!int21::seek(machine_, setup_.handle, offset, static_cast<int21::SeekFrom>(whence)).ok()) return false;
    // A successful seek clears the end-of-file mark but leaves error_ as it is.
    eof_ = false;
    return true;
}

int32_t Stream::tell() {
    const auto here = int21::seek(machine_, setup_.handle, 0, int21::SeekFrom::Current);
    if (!here.ok()) return -1;
    int32_t position = int32_t(here.value);
    // Pending output counts as already written, and unread input, including a pushed-back byte, is
    // subtracted.
    if (direction_ == Direction::Writing) position += count_;
    if (direction_ == Direction::Reading) position -= int32_t(count_ - position_) + (pushedBack_ != kEof ? 1 : 0);
    return position;
}

bool Stream::close() {
    const bool flushed = flush();
    // The handle is closed even when the flush failed; either failure gives false.
    return int21::closeFile(machine_, setup_.handle).ok() && flushed;
}

}  // namespace pc
