/*
 * Lays out help text. wrappedText splits text at spaces and fills each line greedily up to
 * kHelpLineWidth, indenting each new line. roffText escapes text for roff output.
 */
#include "common/help_text.h"

namespace common {

std::string wrappedText(std::string_view text, std::size_t indent) {
    std::string out;
    std::size_t column = indent;
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Several spaces in a row give empty words, which are skipped.
        if (word.empty()) continue;
        // At column 70, a 9-letter word would end at 80, past 79, so it starts a new line. A word
        // too long for any line stays whole on its own line.
        if (!lineEmpty && column + 1 + word.size() > kHelpLineWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    // Empty text gives just "\n".
    return out + "\n";
}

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
    // A line beginning with . or ' would be read as a request; \& in front stops that.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace common
