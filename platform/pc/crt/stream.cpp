#include "platform/pc/crt/stream.h"

#include <algorithm>

#include "platform/pc/calls/dos_call.h"
#include "platform/pc/core/machine.h"

namespace pc {

Stream::Stream(Machine& machine, const Setup& setup) : machine_(machine), setup_(setup) {}

bool Stream::flush() {
    if (direction_ != Direction::Writing || count_ == 0) {
        if (direction_ == Direction::Writing) direction_ = Direction::None;
        return true;
    }
    Registers r;
    r.ax = 0x4000;
    r.bx = setup_.handle;
    r.cx = count_;
    r.ds = setup_.buffer.segment;
    r.dx = setup_.buffer.offset;
    r = dosCall(machine_, r);
    const bool complete = !r.carry() && r.ax == count_;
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
    Registers r;
    r.ax = 0x4201;
    r.bx = setup_.handle;
    r.cx = uint16_t(uint32_t(-unread) >> 16);
    r.dx = uint16_t(uint32_t(-unread) & 0xFFFF);
    return !dosCall(machine_, r).carry();
}

bool Stream::putRaw(uint8_t c) {
    machine_.memory().write8(setup_.buffer + count_, c);
    ++count_;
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
    if (setup_.text && c == '\n' && !putRaw('\r')) return kEof;
    if (!putRaw(c)) return kEof;
    if (setup_.buffering == Buffering::Line && c == '\n' && !flush()) return kEof;
    return c;
}

bool Stream::fill() {
    Registers r;
    r.ax = 0x3F00;
    r.bx = setup_.handle;
    r.cx = kBufferSize;
    r.ds = setup_.buffer.segment;
    r.dx = setup_.buffer.offset;
    r = dosCall(machine_, r);
    position_ = 0;
    count_ = r.carry() ? 0 : r.ax;
    if (r.carry()) error_ = true;
    if (count_ == 0) eof_ = !r.carry();
    return count_ > 0;
}

int Stream::rawByte() {
    if (pushedBack_ != kEof) {
        const int c = pushedBack_;
        pushedBack_ = kEof;
        return c;
    }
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
    if (!setup_.text || c != '\r') return c;
    const int next = rawByte();
    if (next == '\n') return '\n';
    pushedBack_ = next;
    return c;
}

size_t Stream::readFar(FarPtr destination, size_t count) {
    const bool bufferEmpty = direction_ != Direction::Reading || (position_ >= count_ && pushedBack_ == kEof);
    if (setup_.text || !bufferEmpty || count < kBufferSize || !setup_.canRead) {
        size_t done = 0;
        for (; done < count; ++done) {
            const int c = getByte();
            if (c == kEof) break;
            machine_.memory().write8(destination + uint16_t(done), uint8_t(c));
        }
        return done;
    }
    if (direction_ == Direction::Writing && !flush()) return 0;
    size_t done = 0;
    while (done < count) {
        const uint16_t chunk = uint16_t(std::min<size_t>(count - done, 0xFFFF));
        const uint32_t linear = destination.linear() + uint32_t(done);
        Registers r;
        r.ax = 0x3F00;
        r.bx = setup_.handle;
        r.cx = chunk;
        r.ds = uint16_t(linear >> 4);
        r.dx = uint16_t(linear & 0x0F);
        r = dosCall(machine_, r);
        if (r.carry()) {
            error_ = true;
            break;
        }
        done += r.ax;
        if (r.ax < chunk) {
            eof_ = true;
            break;
        }
    }
    return done;
}

bool Stream::seek(int32_t offset, int whence) {
    if (whence < 0 || whence > 2) return false;
    if (whence == 1 && direction_ == Direction::Reading) {
        offset -= int32_t(count_ - position_) + (pushedBack_ != kEof ? 1 : 0);
    }
    if (!flush()) return false;
    count_ = position_ = 0;
    pushedBack_ = kEof;
    direction_ = Direction::None;
    Registers r;
    r.ax = uint16_t(0x4200 | whence);
    r.bx = setup_.handle;
    r.cx = uint16_t(uint32_t(offset) >> 16);
    r.dx = uint16_t(uint32_t(offset) & 0xFFFF);
    if (dosCall(machine_, r).carry()) return false;
    eof_ = false;
    return true;
}

int32_t Stream::tell() {
    Registers r;
    r.ax = 0x4201;
    r.bx = setup_.handle;
    r = dosCall(machine_, r);
    if (r.carry()) return -1;
    int32_t position = int32_t((uint32_t(r.dx) << 16) | r.ax);
    if (direction_ == Direction::Writing) position += count_;
    if (direction_ == Direction::Reading) position -= int32_t(count_ - position_) + (pushedBack_ != kEof ? 1 : 0);
    return position;
}

bool Stream::close() {
    const bool flushed = flush();
    Registers r;
    r.ax = 0x3E00;
    r.bx = setup_.handle;
    return !dosCall(machine_, r).carry() && flushed;
}

}  // namespace pc
