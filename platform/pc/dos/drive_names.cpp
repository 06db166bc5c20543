/*
 * Converts between host file names, path components given to DOS calls, and DOS 8.3 names, and
 * matches names against 11-character wildcard patterns. fromComponent is lenient and cuts an
 * over-long name or extension. fromHostName rejects any host name that does not already fit 8.3,
 * so listings show only such files. toPattern and toPadded both produce the blank-padded
 * 11-character form that matches compares position by position. device recognises reserved device
 * names whatever extension follows.
 */
#include "platform/pc/dos/private/drive_names.h"

#include <algorithm>

#include "platform/pc/calls/dos_text.h"

namespace pc::dos_names {

namespace {

constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";

// Bytes 0x80 and above always pass, but lowercase letters do not, so callers upper-case the text
// first.
bool allowed(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return kPunctuation.find(c) != std::string_view::npos;
}

struct Parts {
    std::string name;
    std::string extension;
    bool hasDot = false;
};

// Splits at the first dot only: "A.B.C" gives name "A" and extension "B.C".
Parts split(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return {std::string(text), {}, false};
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1)), true};
}

bool allAllowed(std::string_view text) { return std::all_of(text.begin(), text.end(), allowed); }

// One of the name's two fields with wildcards spread: '*' fills the rest with '?'.
std::string patternField(std::string_view field, size_t width) {
    std::string out;
    for (char c : field) {
        if (out.size() == width) break;
        if (c == '*') {
            out.append(width - out.size(), '?');
            break;
        }
        out.push_back(asciiUpper(c));
    }
    out.append(width - out.size(), ' ');
    return out;
}

}  // namespace

std::optional<std::string> fromComponent(std::string_view component) {
    Parts parts = split(asciiUpper(component));
    // A second dot ends the extension, as DOS's name parser stops there.
    if (const size_t dot = parts.extension.find('.'); dot != std::string::npos) parts.extension.resize(dot);
    // "LONGFILENAME.TEXT" is cut to "LONGFILE.TEX" instead of being rejected.
    if (parts.name.size() > 8) parts.name.resize(8);
    if (parts.extension.size() > 3) parts.extension.resize(3);
    if (parts.name.empty() || !allAllowed(parts.name) || !allAllowed(parts.extension)) return std::nullopt;
    return parts.extension.empty() ? parts.name : parts.name + "." + parts.extension;
}

std::optional<std::string> fromHostName(std::string_view hostName) {
    const Parts parts = split(asciiUpper(hostName));
    if (parts.name.empty() || parts.name.size() > 8 || parts.extension.size() > 3) return std::nullopt;
    // A trailing dot, as in "README.", rejects the host name instead of reading it as a bare name.
    if (parts.hasDot && parts.extension.empty()) return std::nullopt;
    if (!allAllowed(parts.name) || !allAllowed(parts.extension)) return std::nullopt;
    return parts.extension.empty() ? parts.name : parts.name + "." + parts.extension;
}

std::string toPattern(std::string_view component) {
    const Parts parts = split(component);
    return patternField(parts.name, 8) + patternField(parts.extension, 3);
}

bool matches(std::string_view dosName, std::string_view pattern11) {
    const std::string padded = toPadded(dosName);
    if (pattern11.size() != padded.size()) return false;
    for (size_t i = 0; i < padded.size(); ++i) {
        if (pattern11[i] != '?' && pattern11[i] != padded[i]) return false;
    }
    return true;
}

std::string toPadded(std::string_view dosName) {
    // The dot entries are padded whole, because split would otherwise give ".." an empty name.
    if (dosName == "." || dosName == "..") return std::string(dosName) + std::string(11 - dosName.size(), ' ');
    const Parts parts = split(dosName);
    std::string out = parts.name.substr(0, 8);
    out.append(8 - out.size(), ' ');
    std::string extension = parts.extension.substr(0, 3);
    extension.append(3 - extension.size(), ' ');
    return out + extension;
}

std::optional<DosDevice> device(std::string_view dosName) {
    static constexpr std::pair<std::string_view, DosDevice> kDevices[] = {
        {"CON", DosDevice::Console}, {"NUL", DosDevice::Null},     {"AUX", DosDevice::Auxiliary},
        {"PRN", DosDevice::Printer}, {"CLOCK$", DosDevice::Clock},
    };
    // Only the part before the first dot counts, so "NUL.TXT" still names the null device.
    const std::string_view base = dosName.substr(0, dosName.find('.'));
    for (const auto& [name, which] : kDevices) {
        if (base == name) return which;
    }
    return std::nullopt;
}

}  // namespace pc::dos_names
