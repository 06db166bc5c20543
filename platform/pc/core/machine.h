// The machine core of the virtual PC: memory, interrupt dispatch through the
// vector table, I/O ports, the interrupt controller and the virtual clock.
// There is no x86 emulation: every handler is a native C++ callable behind a
// far address. The layers above (BIOS and devices, DOS) attach themselves as
// parts; the core knows none of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/pc/core/faults.h"
#include "platform/pc/core/host.h"
#include "platform/pc/core/memory.h"
#include "platform/pc/core/registers.h"
#include "platform/pc/core/settings.h"

namespace pc {

class Machine;
class InterruptController;
class Timer;

// A piece of the PC that a layer above the core attaches: a device with its
// BIOS, DOS. The machine owns its parts and destroys them in reverse order.
class MachinePart {
public:
    virtual ~MachinePart() = default;
};

using NativeHandler = std::function<void(Machine&, Registers&)>;
using PortReader = std::function<uint8_t()>;
using PortWriter = std::function<void(uint8_t)>;

// Byte stored at a native entry point. It is no real opcode; only the
// dispatcher looks at it, and it keeps such a place from reading as an IRET.
inline constexpr uint8_t kNativeMarker = 0xF1;
inline constexpr uint8_t kIretOpcode = 0xCF;
inline constexpr uint16_t kRomSegment = 0xF000;

class Machine {
public:
    explicit Machine(MachineSettings settings = {}, Host* host = nullptr);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineSettings& settings() const { return settings_; }
    Memory& memory() { return memory_; }
    const Memory& memory() const { return memory_; }

    void setHost(Host* host);
    Host& host() { return *host_; }

    InterruptController& pic() { return *pic_; }
    Timer& timer() { return *timer_; }

    // --- parts attached by the layers above ---------------------------------
    // Constructs the part as T(machine, args...) and keeps it.
    template <class T, class... Args>
    T& attach(Args&&... args) {
        auto part = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& result = *part;
        parts_.emplace_back(partKey<T>(), std::move(part));
        return result;
    }
    // The attached part of this type; a MachineFault names it when it is missing.
    template <class T>
    T& part() const {
        return static_cast<T&>(findPart(partKey<T>(), typeid(T).name()));
    }
    template <class T>
    bool hasPart() const {
        return lookupPart(partKey<T>()) != nullptr;
    }
    // Work a device does at every safe point before interrupts are delivered
    // (the keyboard controller presenting its next scan code, say).
    void addSafePointService(std::function<void()> service);

    // --- interrupts -------------------------------------------------------
    FarPtr vector(uint8_t number) const;
    void setVector(uint8_t number, FarPtr target);

    // Software interrupt: INT number with these registers. The interrupt flag
    // is cleared for the handler and restored afterwards, as IRET does.
    void interrupt(uint8_t number, Registers& regs);
    // Calls the handler at a far address as an interrupt handler (a pushf and
    // far call): this is how a hook chains to the previous handler.
    void callHandler(FarPtr target, Registers& regs);

    // Puts a native entry point at a given far address (inside a program's own
    // segment, say). Replaces any entry already there. The name says what it
    // is ("INT 33h mouse driver", "QUILCAP KeyboardHook") in fault messages.
    FarPtr installNative(FarPtr at, NativeHandler handler, std::string name = {});
    // A new native entry point in the ROM area (BIOS and driver code).
    FarPtr allocateRomEntry(NativeHandler handler, std::string name = {});
    // The name of the native entry point at an address; empty when there is none.
    std::string nativeName(FarPtr at) const;
    // Places an IRET byte in the ROM area and returns its address.
    FarPtr romIret();
    void removeNative(FarPtr at);

    // The processor's interrupt flag (IF).
    bool interruptsEnabled() const { return interruptFlag_; }
    void cli() { interruptFlag_ = false; }
    void sti() { interruptFlag_ = true; }

    // The processor's stack (SS:SP). Nothing here runs on it, but it is real
    // state: the loader gives each program its own, every interrupt entry
    // takes its 6-byte frame off it until the handler returns, and a resident
    // program may switch to a stack of its own and back.
    FarPtr stack() const { return stack_; }
    void setStack(FarPtr stack) { stack_ = stack; }
    static constexpr uint16_t kInterruptFrameBytes = 6;

    // --- I/O ports --------------------------------------------------------
    void registerPort(uint16_t port, PortReader reader, PortWriter writer);
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // --- time and hardware interrupts ---------------------------------------
    // Gives the host its turn (Host::safePoint), then delivers the hardware
    // interrupts the interrupt controller lets through while the interrupt
    // flag is set. Called at every service call and poll.
    void safePoint();
    // Lets virtual time pass; each timer tick crossed runs its interrupt.
    void advance(uint32_t milliseconds);
    void advanceMicros(uint64_t micros);
    uint64_t nowMicros() const;

    // A program polls for input: the host gets its turn, then pending
    // hardware interrupts are delivered.
    void inputPoll(PollKind kind);
    // A program waits; the host lets the time pass.
    void delay(uint32_t milliseconds);

private:
    void dispatch(uint8_t number, FarPtr target, Registers& regs, bool isVector);
    void runSafePointServices();
    // One address per part type: devices ask for their part on every call, and
    // comparing addresses is cheaper than comparing type names.
    using PartKey = const void*;
    template <class T>
    static PartKey partKey() {
        static const char key = 0;
        return &key;
    }
    MachinePart* lookupPart(PartKey key) const;
    MachinePart& findPart(PartKey key, const char* name) const;

    MachineSettings settings_;
    Memory memory_;
    Host* host_ = nullptr;
    std::unique_ptr<QuietHost> quietHost_;
    struct NativeEntry {
        NativeHandler handler;
        std::string name;
    };
    // Shared: a running handler keeps its entry alive if it replaces itself.
    std::unordered_map<uint32_t, std::shared_ptr<const NativeEntry>> natives_;
    std::unordered_map<uint16_t, std::pair<PortReader, PortWriter>> ports_;
    uint16_t nextRomOffset_ = 0x0100;
    FarPtr romIret_{};
    bool interruptFlag_ = true;
    FarPtr stack_{};

    std::unique_ptr<InterruptController> pic_;
    std::unique_ptr<Timer> timer_;
    std::vector<std::function<void()>> safePointServices_;
    std::vector<std::pair<PartKey, std::unique_ptr<MachinePart>>> parts_;
};

}  // namespace pc
