/*
 * Decodes an environment block by scanning bytes from offset 0 of its segment, and encodes string
 * lists into the bytes of a block. strings and value walk the NAME=VALUE entries up to the first
 * empty string. programPath uses endOfStrings to find the count word and reads the path after it.
 * Segment 0 stands for no environment.
 */
#include "platform/pc/calls/environment_view.h"

#include "platform/pc/calls/dos_text.h"

namespace pc {

namespace {
constexpr size_t kMaxPath = 128;
}  // namespace

std::vector<std::string> EnvironmentView::strings() const {
    std::vector<std::string> strings;
    if (segment_ == 0) return strings;
    std::string current;
    for (size_t i = 0; i < kMaxBytes; ++i) {
        const char c = char(memory_.read8(FarPtr{segment_, uint16_t(i)}));
        if (c != '\0') {
            current += c;
            continue;
        }
        // A NUL at offset 0 or right after another NUL ends the list; if kMaxBytes is reached
        // first, an unterminated last string is dropped.
        if (current.empty()) break;
        strings.push_back(current);
        current.clear();
    }
    return strings;
}

std::string EnvironmentView::value(std::string_view name) const {
    for (const std::string& entry : strings()) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return {};
}

size_t EnvironmentView::endOfStrings() const {
    // An empty block holds one NUL, or two as DOS writes it; otherwise the
    // strings end at two NULs in a row.
    if (memory_.read8(FarPtr{segment_, 0}) == 0) return memory_.read8(FarPtr{segment_, 1}) == 0 ? 2 : 1;
    for (size_t i = 1; i < kMaxBytes; ++i) {
        if (memory_.read8(FarPtr{segment_, uint16_t(i)}) == 0 &&
            memory_.read8(FarPtr{segment_, uint16_t(i - 1)}) == 0) {
            return i + 1;
        }
    }
    return kMaxBytes;
}

std::string EnvironmentView::programPath() const {
    if (segment_ == 0) return {};
    const size_t end = endOfStrings();
    // There must be room for the count word and a path before kMaxBytes.
    if (end + 2 >= kMaxBytes) return {};
    const uint16_t count = memory_.read16(FarPtr{segment_, uint16_t(end)});
    if (count == 0) return {};
    return readAsciz(memory_, FarPtr{segment_, uint16_t(end + 2)}, kMaxPath);
}

std::string EnvironmentView::layout(const std::vector<std::string>& strings) {
    std::string bytes;
    for (const std::string& text : strings) {
        bytes += text;
        bytes += '\0';
    }
    // An empty list gets two NULs, the form endOfStrings reports as 2.
    if (strings.empty()) bytes += '\0';
    bytes += '\0';
    return bytes;
}

std::string EnvironmentView::layout(const std::vector<std::string>& strings, std::string_view programPath) {
    std::string bytes = layout(strings);
    // The count word 1, low byte first.
    bytes += '\x01';
    bytes += '\0';
    bytes += programPath;
    bytes += '\0';
    return bytes;
}

}  // namespace pc
