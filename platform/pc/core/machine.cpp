/*
 * Implements the core: a vector table in memory whose targets are either an IRET byte or a marker
 * byte backed by a native handler, a dispatcher that runs what a vector or address points at, port
 * callbacks, and parts kept in attach order. A software interrupt first passes a safe point (the
 * host's turn, device services, then hardware interrupts while IF is set) and then dispatches. A
 * hardware interrupt from the controller goes through the same dispatcher by vector 08h + line.
 */
#include "platform/pc/core/machine.h"

#include <cstdio>
#include <string>

#include "platform/pc/core/pic.h"
#include "platform/pc/core/timer.h"

namespace pc {

namespace {

std::string hexFar(FarPtr p) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", p.segment, p.offset);
    return text;
}

}  // namespace

// One millisecond per poll keeps a polling loop's clock moving.
void QuietHost::inputPoll(Machine& machine, PollKind) { machine.advance(1); }

void QuietHost::delay(Machine& machine, uint32_t milliseconds) { machine.advance(milliseconds); }

Machine::Machine(MachineSettings settings, Host* host) : settings_(settings) {
    setHost(host);
    romIret_ = FarPtr{kRomSegment, 0x0000};
    // The IRET byte at F000:0000 is written before any vector points at it. ROM entries start at
    // offset 0100h, above it.
    memory_.write8(romIret_.linear(), kIretOpcode);
    // Every vector starts at an IRET, as a BIOS leaves the unused ones.
    for (int n = 0; n < 256; ++n) setVector(uint8_t(n), romIret_);
    // The user vectors 60h..67h are free (0000:0000) on a plain machine.
    for (int n = 0x60; n <= 0x67; ++n) setVector(uint8_t(n), FarPtr{});

    pic_ = std::make_unique<InterruptController>(*this);
    timer_ = std::make_unique<Timer>(*this);
}

// The loop runs in the destructor body, so the controller, timer and memory are still alive while
// each part is destroyed.
Machine::~Machine() {
    // The layers above go first, the last attached first: DOS before the BIOS it uses.
    while (!parts_.empty()) parts_.pop_back();
}

void Machine::addSafePointService(std::function<void()> service) { safePointServices_.push_back(std::move(service)); }

void Machine::runSafePointServices() {
    for (const auto& service : safePointServices_) service();
}

MachinePart* Machine::lookupPart(PartKey wanted) const {
    for (const auto& [key, part] : parts_) {
        if (key == wanted) return part.get();
    }
    return nullptr;
}

MachinePart& Machine::findPart(PartKey key, const char* name) const {
    MachinePart* part = lookupPart(key);
    if (part == nullptr) throw MachineFault(std::string("this machine has no ") + name + " attached");
    return *part;
}

void Machine::setHost(Host* host) {
    if (host != nullptr) {
        host_ = host;
        return;
    }
    // Passing null selects a QuietHost, made once and reused on later calls.
    if (!quietHost_) quietHost_ = std::make_unique<QuietHost>();
    host_ = quietHost_.get();
}

// Vector n sits at linear 4 × n, offset word first, so INT 21h is read from 0084h.
FarPtr Machine::vector(uint8_t number) const { return memory_.readFar(uint32_t(number) * 4); }

void Machine::setVector(uint8_t number, FarPtr target) { memory_.writeFar(uint32_t(number) * 4, target); }

void Machine::interrupt(uint8_t number, Registers& regs) {
    safePoint();
    // The safe point comes first, so pending hardware interrupts are delivered before the software
    // interrupt's handler runs.
    dispatch(number, vector(number), regs, true);
}

void Machine::callHandler(FarPtr target, Registers& regs) { dispatch(0, target, regs, false); }

void Machine::dispatch(uint8_t number, FarPtr target, Registers& regs, bool isVector) {
    auto where = [&] {
        return isVector ? "interrupt " +
                              [&] {
                                  char text[8];
                                  std::snprintf(text, sizeof text, "%02Xh", number);
                                  return std::string(text);
                              }() +
                              " (vector " + hexFar(target) + ")"
                        : "handler call to " + hexFar(target);
    };
    // A null vector, which the constructor gives the user vectors 60h..67h, faults instead of
    // returning.
    if (target.isNull()) {
        throw MachineFault(where() + ": the vector is empty, the processor would run off into nowhere");
    }
    const uint32_t linear = target.linear();
    const uint8_t opcode = memory_.read8(linear);
    // A marker byte with no registered entry falls through to the fault below, since it is not an
    // IRET.
    if (opcode == kNativeMarker) {
        auto found = natives_.find(linear);
        if (found != natives_.end()) {
            // The entry is held by a shared_ptr copy, so a handler that replaces or removes itself
            // keeps running on a live object.
            const std::shared_ptr<const NativeEntry> entry = found->second;
            // The flag and the stack come back as IRET would bring them, also
            // when the handler ends the program by unwinding through here.
            struct FrameRestore {
                bool& flag;
                FarPtr& stack;
                bool savedFlag;
                FarPtr savedStack;
                ~FrameRestore() {
                    flag = savedFlag;
                    stack = savedStack;
                }
            } restore{interruptFlag_, stack_, interruptFlag_, stack_};
            // Example: with SS:SP at 2000:0100, the handler sees 2000:00FA.
            stack_.offset = uint16_t(stack_.offset - kInterruptFrameBytes);
            interruptFlag_ = false;
            try {
                entry->handler(*this, regs);
            } catch (MachineFault& fault) {
                // locate keeps only the first name, so a fault passing out through nested handlers
                // is named after the innermost one.
                fault.locate(entry->name);
                throw;
            }
            return;
        }
    }
    // An IRET byte acts as a handler that returns at once and leaves the registers unchanged.
    if (opcode == kIretOpcode) return;
    throw MachineFault(where() + ": no code there that this machine can run");
}

FarPtr Machine::installNative(FarPtr at, NativeHandler handler, std::string name) {
    memory_.write8(at.linear(), kNativeMarker);
    // An unnamed entry gets its address as its name, such as "the handler at F000:0104".
    if (name.empty()) name = "the handler at " + hexFar(at);
    natives_[at.linear()] = std::make_shared<const NativeEntry>(NativeEntry{std::move(handler), std::move(name)});
    return at;
}

FarPtr Machine::allocateRomEntry(NativeHandler handler, std::string name) {
    FarPtr at{kRomSegment, nextRomOffset_};
    // Entries are 4 bytes apart: the first is F000:0100 and the next F000:0104.
    nextRomOffset_ = uint16_t(nextRomOffset_ + 4);
    return installNative(at, std::move(handler), std::move(name));
}

std::string Machine::nativeName(FarPtr at) const {
    const auto found = natives_.find(at.linear());
    return found == natives_.end() ? std::string{} : found->second->name;
}

FarPtr Machine::romIret() { return romIret_; }

void Machine::removeNative(FarPtr at) {
    natives_.erase(at.linear());
    // Clearing the marker makes a later dispatch to this address fault, as 0 is neither the marker
    // nor IRET.
    memory_.write8(at.linear(), 0);
}

void Machine::registerPort(uint16_t port, PortReader reader, PortWriter writer) {
    ports_[port] = {std::move(reader), std::move(writer)};
}

uint8_t Machine::in(uint16_t port) {
    auto found = ports_.find(port);
    // A port with no reader reads as FFh, and one with no writer ignores the write.
    if (found == ports_.end() || !found->second.first) return 0xFF;
    return found->second.first();
}

void Machine::out(uint16_t port, uint8_t value) {
    auto found = ports_.find(port);
    if (found == ports_.end() || !found->second.second) return;
    found->second.second(value);
}

void Machine::safePoint() {
    // Nesting is bounded by the interrupt controller: a line in service blocks
    // itself and every lower one until its end-of-interrupt.
    host_->safePoint(*this);
    runSafePointServices();
    // dispatch clears IF for each handler it runs, so a safe point reached inside a handler
    // delivers nothing unless that handler calls sti.
    while (interruptFlag_) {
        const int irq = pic_->nextDeliverable();
        if (irq < 0) break;
        pic_->beginService(irq);
        Registers regs;
        // Line n arrives as INT 08h + n: IRQ 0 is INT 08h and IRQ 1 is INT 09h.
        dispatch(uint8_t(0x08 + irq), vector(uint8_t(0x08 + irq)), regs, true);
        runSafePointServices();
    }
}

void Machine::advance(uint32_t milliseconds) { advanceMicros(uint64_t(milliseconds) * 1000); }

void Machine::advanceMicros(uint64_t micros) { timer_->advance(micros); }

uint64_t Machine::nowMicros() const { return timer_->nowMicros(); }

void Machine::inputPoll(PollKind kind) {
    // The host feeds input first, so the safe point that follows delivers the interrupts that
    // input raised.
    host_->inputPoll(*this, kind);
    safePoint();
}

void Machine::delay(uint32_t milliseconds) {
    host_->delay(*this, milliseconds);
    safePoint();
}

}  // namespace pc
