/*
 * Reads and writes a control block's fields directly in machine memory at segment × 16: the type
 * at byte 0, the owner at 1, the size at 3 and the name at 8.
 */
#include "platform/pc/calls/mcb_view.h"

namespace pc {

uint8_t McbView::type() const { return memory_->read8(base()); }
void McbView::setType(uint8_t type) { memory_->write8(base(), type); }
uint16_t McbView::owner() const { return memory_->read16(base() + 1); }
void McbView::setOwner(uint16_t psp) { memory_->write16(base() + 1, psp); }
uint16_t McbView::size() const { return memory_->read16(base() + 3); }
void McbView::setSize(uint16_t paragraphs) { memory_->write16(base() + 3, paragraphs); }

std::string McbView::name() const {
    std::string text;
    for (uint32_t i = 0; i < 8; ++i) {
        const uint8_t c = memory_->read8(base() + 8 + i);
        if (c == 0) break;
        text.push_back(char(c));
    }
    return text;
}

// Names shorter than 8 bytes are padded with zeros and longer ones are cut, so "COMMAND" leaves
// one zero byte.
void McbView::setName(std::string_view name) {
    for (uint32_t i = 0; i < 8; ++i) {
        memory_->write8(base() + 8 + i, i < name.size() ? uint8_t(name[i]) : 0);
    }
}

}  // namespace pc
