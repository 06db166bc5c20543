// The 256 colour registers of the VGA's DAC: each component keeps its low six
// bits, as the hardware does. Reached through the video BIOS (INT 10h AH=10h:
// 10h set one, 12h set a block, 15h read one, 17h read a block) and through the
// DAC ports 3C7h/3C8h/3C9h; and the colours every mode set loads.

#include <array>

#include "platform/pc/bios/private/video_services.h"
#include "platform/pc/bios/video.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

constexpr uint8_t kComponentMask = 63;

// clang-format off
constexpr std::array<std::array<uint8_t, 3>, 16> kTextColours{{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};
// clang-format on

constexpr std::array<uint8_t, 16> kGreys{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// One hue ring: 24 colours from blue through magenta, red, yellow, green and
// cyan, built from five levels running from the ring's minimum to its maximum.
void appendRing(std::array<uint8_t, 768>& dac, int& reg, const std::array<uint8_t, 5>& v) {
    // For each of the six sextants: which component rises (+), falls (-) or stays.
    struct Sextant {
        int moving;  // 0 red, 1 green, 2 blue
        bool rising;
    };
    constexpr Sextant kSextants[6] = {{0, true}, {2, false}, {1, true}, {0, false}, {2, true}, {1, false}};
    std::array<uint8_t, 3> colour{v[0], v[0], v[4]};  // blue
    for (const Sextant& s : kSextants) {
        for (int step = 0; step < 4; ++step) {
            dac[std::size_t(reg * 3)] = colour[0];
            dac[std::size_t(reg * 3 + 1)] = colour[1];
            dac[std::size_t(reg * 3 + 2)] = colour[2];
            ++reg;
            colour[std::size_t(s.moving)] = s.rising ? v[std::size_t(step + 1)] : v[std::size_t(3 - step)];
        }
    }
}

}  // namespace

std::array<uint8_t, 768> VideoCard::defaultDac() {
    std::array<uint8_t, 768> dac{};
    int reg = 0;
    for (const auto& colour : kTextColours) {
        for (int c = 0; c < 3; ++c) dac[std::size_t(reg * 3 + c)] = colour[std::size_t(c)];
        ++reg;
    }
    for (uint8_t grey : kGreys) {
        for (int c = 0; c < 3; ++c) dac[std::size_t(reg * 3 + c)] = grey;
        ++reg;
    }
    // clang-format off
    constexpr std::array<std::array<uint8_t, 5>, 9> kRings{{
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    }};
    // clang-format on
    for (const auto& ring : kRings) appendRing(dac, reg, ring);
    return dac;  // registers 248..255 stay black
}

void VideoCard::setDac(int reg, uint8_t red, uint8_t green, uint8_t blue) {
    const std::size_t at = std::size_t(reg & 0xFF) * 3;
    dac_[at] = uint8_t(red & kComponentMask);
    dac_[at + 1] = uint8_t(green & kComponentMask);
    dac_[at + 2] = uint8_t(blue & kComponentMask);
}

void VideoCard::dacEntry(int reg, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    const std::size_t at = std::size_t(reg & 0xFF) * 3;
    red = dac_[at];
    green = dac_[at + 1];
    blue = dac_[at + 2];
}

void VideoCard::registerDacPorts() {
    machine_.registerPort(0x3C7, nullptr, [this](uint8_t index) {
        dacReadIndex_ = index;
        dacReadComponent_ = 0;
    });
    machine_.registerPort(
        0x3C8, [this] { return dacWriteIndex_; },
        [this](uint8_t index) {
            dacWriteIndex_ = index;
            dacWriteComponent_ = 0;
        });
    machine_.registerPort(
        0x3C9, [this] { return readDacData(); }, [this](uint8_t value) { writeDacData(value); });
}

void VideoCard::writeDacData(uint8_t value) {
    dacPending_[dacWriteComponent_] = value;
    if (++dacWriteComponent_ < 3) return;
    setDac(dacWriteIndex_, dacPending_[0], dacPending_[1], dacPending_[2]);
    dacWriteComponent_ = 0;
    ++dacWriteIndex_;
}

uint8_t VideoCard::readDacData() {
    const uint8_t value = dac_[std::size_t(dacReadIndex_) * 3 + dacReadComponent_];
    if (++dacReadComponent_ == 3) {
        dacReadComponent_ = 0;
        ++dacReadIndex_;
    }
    return value;
}

namespace video_services {

namespace {

FarPtr table(const Registers& r) { return FarPtr{r.es, r.dx}; }

void setOne(VideoCard& card, Machine&, Registers& r) { card.setDac(r.bx, r.dh(), r.ch(), r.cl()); }

void readOne(VideoCard& card, Machine&, Registers& r) {
    uint8_t red = 0, green = 0, blue = 0;
    card.dacEntry(r.bx, red, green, blue);
    r.setDH(red);
    r.setCH(green);
    r.setCL(blue);
}

// Blocks run on from BX for CX registers; the register index wraps at 256 as
// the DAC's own index does.
void setBlock(VideoCard& card, Machine& m, Registers& r) {
    const FarPtr from = table(r);
    for (uint16_t i = 0; i < r.cx; ++i) {
        const auto at = uint16_t(i * 3);
        card.setDac(r.bx + i, m.memory().read8(from + at), m.memory().read8(from + uint16_t(at + 1)),
                    m.memory().read8(from + uint16_t(at + 2)));
    }
}

void readBlock(VideoCard& card, Machine& m, Registers& r) {
    const FarPtr to = table(r);
    for (uint16_t i = 0; i < r.cx; ++i) {
        uint8_t red = 0, green = 0, blue = 0;
        card.dacEntry(r.bx + i, red, green, blue);
        const auto at = uint16_t(i * 3);
        m.memory().write8(to + at, red);
        m.memory().write8(to + uint16_t(at + 1), green);
        m.memory().write8(to + uint16_t(at + 2), blue);
    }
}

struct PaletteFunction {
    uint8_t number;
    void (*run)(VideoCard&, Machine&, Registers&);
};

constexpr std::array<PaletteFunction, 4> kPaletteFunctions{{
    {0x10, setOne},
    {0x12, setBlock},
    {0x15, readOne},
    {0x17, readBlock},
}};

}  // namespace

void palette(VideoCard& card, Machine& m, Registers& r) {
    for (const PaletteFunction& f : kPaletteFunctions) {
        if (f.number == r.al()) {
            f.run(card, m, r);
            return;
        }
    }
}

}  // namespace video_services

}  // namespace pc
