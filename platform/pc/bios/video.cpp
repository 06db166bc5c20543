// The video card's modes and cursor, and the INT 10h dispatch table. Text mode
// 03h is 80x25 at B800:0000; graphics mode 13h is 320x200 at A000:0000, one
// byte a pixel. The cursor and the mode live in the BIOS data area, where
// programs read them too.

#include "platform/pc/bios/video.h"

#include <algorithm>
#include <array>

#include "platform/pc/bios/bios_data.h"
#include "platform/pc/bios/private/video_services.h"
#include "platform/pc/core/machine.h"

namespace pc {

namespace {

// The card knows only these two modes. The keep-memory bit is stripped from a requested mode
// before comparing.
constexpr uint8_t kTextMode = 0x03;
constexpr uint8_t kGraphicsMode = 0x13;
constexpr uint8_t kKeepMemoryBit = 0x80;
constexpr uint16_t kTextCursorShape = 0x0607;

// AL passes through with bit 7, so the card sees a keep-memory request.
void setMode(VideoCard& card, Machine&, Registers& r) { card.setMode(r.al()); }

// Only the BIOS data field changes.
void setCursorShape(VideoCard&, Machine& m, Registers& r) { BiosData(m.memory()).setCursorShape(r.cx); }

// Any page other than 0 is ignored. DL is the column and DH the row, both clamped by
// VideoCard::setCursor.
void setCursorPosition(VideoCard& card, Machine&, Registers& r) {
    if (r.bh() != 0) return;  // one page only
    card.setCursor(r.dl(), r.dh());
}

// Returns the column in DL, the row in DH, and in CX the shape last stored: 0607h after a text
// mode set, 0 after 13h.
void getCursorPosition(VideoCard& card, Machine& m, Registers& r) {
    r.setDL(uint8_t(card.cursorColumn()));
    r.setDH(uint8_t(card.cursorRow()));
    r.cx = BiosData(m.memory()).cursorShape();
}

// AL has bit 7 set when the mode was set keeping the display memory.
void getMode(VideoCard& card, Machine& m, Registers& r) {
    // AH is the column count: 80 in mode 03h and 40 in 13h. BH is the page, always 0.
    r.setAL(uint8_t(card.mode() | (BiosData(m.memory()).keptDisplayMemory() ? kKeepMemoryBit : 0)));
    r.setAH(uint8_t(card.columns()));
    r.setBH(0);
}

struct VideoFunction {
    uint8_t number;
    void (*run)(VideoCard&, Machine&, Registers&);
};

// Searched in order by AH. When AH is not listed, every register is left as it came.
constexpr std::array<VideoFunction, 14> kVideoFunctions{{
    {0x00, setMode},
    {0x01, setCursorShape},
    {0x02, setCursorPosition},
    {0x03, getCursorPosition},
    {0x06, video_services::scrollUp},
    {0x07, video_services::scrollDown},
    {0x08, video_services::readCharacter},
    {0x09, video_services::writeCharacterAndAttribute},
    {0x0A, video_services::writeCharacter},
    {0x0E, video_services::teletype},
    {0x0F, getMode},
    {0x10, video_services::palette},
    {0x12, video_services::alternateSelect},
    {0x1A, video_services::displayCombination},
}};

}  // namespace

// Reset comes last because it calls setMode, which writes the BIOS data area and the colour
// registers.
VideoCard::VideoCard(Machine& machine) : machine_(machine) {
    registerDacPorts();
    installBios();
    reset();
}

void VideoCard::installBios() {
    machine_.setVector(0x10, machine_.allocateRomEntry(
                                 [this](Machine& m, Registers& r) {
                                     for (const VideoFunction& f : kVideoFunctions) {
                                         if (f.number == r.ah()) {
                                             f.run(*this, m, r);
                                             return;
                                         }
                                     }
                                 },
                                 "INT 10h video BIOS"));
    // INT 11h reads back the equipment word that reset stored in the BIOS data area.
    machine_.setVector(
        0x11, machine_.allocateRomEntry([](Machine& m, Registers& r) { r.ax = BiosData(m.memory()).equipment(); },
                                        "INT 11h equipment list"));
}

void VideoCard::reset() {
    // Rewritten from the settings on every reset, so the reported equipment follows the current
    // settings.
    BiosData(machine_.memory()).setEquipment(video_services::equipmentWord(machine_.settings()));
    dacWriteIndex_ = dacReadIndex_ = 0;
    dacWriteComponent_ = dacReadComponent_ = 0;
    // 03h has bit 7 clear, so a reset clears the text screen.
    setMode(kTextMode);
}

bool VideoCard::modeAvailable(uint8_t mode) const {
    // 93h counts as 13h. Once bit 7 is stripped, anything but 03h and 13h is refused.
    const uint8_t number = uint8_t(mode & ~kKeepMemoryBit);
    if (number == kTextMode) return true;
    if (number == kGraphicsMode) return video_services::showsMode13(machine_.settings());
    return false;
}

void VideoCard::setMode(uint8_t mode) {
    // Returns before anything changes, so the mode, display memory and BIOS data stay as they
    // were.
    if (!modeAvailable(mode)) return;
    const bool clearMemory = (mode & kKeepMemoryBit) == 0;
    mode_ = uint8_t(mode & ~kKeepMemoryBit);
    Memory& memory = machine_.memory();
    BiosData bios(memory);
    if (mode_ == kGraphicsMode) {
        if (clearMemory) {
            // Zeroes 10000h bytes from A000:0000, more than the 64000 pixels the mode shows, so
            // the whole segment is cleared.
            auto pixels = memory.block(FarPtr{kGraphicsSegment, 0}, 0x10000);
            std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        }
        bios.setPageSize(0x2000);
        bios.setCharacterRows(kRows, 8);
        bios.setCursorShape(0);
    } else {
        if (clearMemory) {
            auto cells = memory.block(FarPtr{kTextSegment, 0}, kTextBytes);
            for (std::size_t i = 0; i < cells.size(); i += 2) {
                cells[i] = 0x20;
                cells[i + 1] = 0x07;
            }
        }
        bios.setPageSize(0x1000);
        bios.setCharacterRows(kRows, 16);
        bios.setCursorShape(kTextCursorShape);
    }
    bios.setVideoMode(mode_);
    // Stored so that getMode can report it as bit 7 of AL.
    bios.setKeptDisplayMemory(!clearMemory);
    bios.setColumns(uint16_t(columns()));
    // The cursor goes to 0,0 and the colour registers to their defaults on every mode set, whether
    // memory was kept or not.
    bios.setCursor(0, 0);
    dac_ = defaultDac();
}

// Reads the BIOS data area each time, so a program that writes there directly moves the cursor the
// card reports.
int VideoCard::cursorColumn() const { return BiosData(machine_.memory()).cursorColumn(); }

int VideoCard::cursorRow() const { return BiosData(machine_.memory()).cursorRow(); }

// Clamped before the uint8_t cast, so a negative value never wraps. Column 100 in mode 13h becomes
// 39, and row -3 becomes 0.
void VideoCard::setCursor(int column, int row) {
    BiosData(machine_.memory())
        .setCursor(uint8_t(std::clamp(column, 0, columns() - 1)), uint8_t(std::clamp(row, 0, kRows - 1)));
}

}  // namespace pc
