/*
 * Copies at most limit bytes. Printable ASCII is kept and every other byte is written as lowercase
 * \xNN, so a tab becomes \x09. A text that was cut ends in "...".
 */
#include "platform/host/printable_text.h"

namespace host {

std::string printableExcerpt(std::string_view text, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    const std::size_t shown = text.size() > limit ? limit : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(char(byte));
        } else {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    if (shown < text.size()) out += "...";
    return out;
}

}  // namespace host
