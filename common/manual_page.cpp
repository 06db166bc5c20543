/*
 * Escapes text for roff one character at a time.
 */
#include "common/manual_page.h"

namespace common {

std::string roffText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // The leading \& keeps roff from reading a first dot or apostrophe as a request; empty text
    // gets no guard.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace common
