// What the virtual PC's console shows, mirrored onto the process's standard
// output and error so that a user in a terminal sees messages and listings.
// Code page 437 becomes UTF-8 when the terminal's locale says UTF-8; control
// bytes and ANSI escape sequences pass through unchanged either way.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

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

private:
    enum class State { Text, Escape, ControlSequence };

    bool utf8_;
    std::FILE* out_;
    std::FILE* err_;
    std::array<State, 2> state_{State::Text, State::Text};
};

}  // namespace host
