// What the virtual PC's console shows, mirrored onto the process's standard
// output and error so that a user in a terminal sees messages and listings.
// The bytes are read with the console's own ANSI parser, and the terminal gets
// only what that console does, in sequences made here: text (code page 437
// as UTF-8 when the locale says UTF-8), BEL, BS, TAB, CR, LF, colours (SGR),
// cursor moves, clears. Everything else a file may hold (window titles,
// reports typed back into the terminal, private modes, device strings) is
// dropped or shown as the glyphs the console shows, so a listed file cannot
// act on the user's terminal.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/pc/dos/ansi_parser.h"

namespace host {

// LC_ALL, else LC_CTYPE, else LANG (the first one set) names a UTF-8 codeset.
bool localeIsUtf8();

class ConsoleMirror {
public:
    explicit ConsoleMirror(bool utf8, std::FILE* out = stdout, std::FILE* err = stderr);

    // Translates bytes written to a stream (1 output, 2 error). An escape
    // sequence split over several writes is still recognised.
    std::string translate(int stream, std::span<const uint8_t> bytes);
    void write(int stream, std::span<const uint8_t> bytes);

    // What leaves the terminal as it was found once the run is over: default
    // colours on each stream that changed them, and a line end when the last
    // text did not end its line. Empty when nothing is needed; then again
    // empty until more is written.
    std::string closing(int stream);
    void finish();

private:
    struct StreamState {
        pc::AnsiParser parser;
        bool coloured = false;  // a colour other than the default was set
    };

    bool utf8_;
    std::FILE* out_;
    std::FILE* err_;
    std::array<StreamState, 2> streams_{};
    int lastStream_ = 0;       // the stream that wrote last, 0 for none yet
    bool atLineStart_ = true;  // the last text byte was a line feed
};

}  // namespace host
