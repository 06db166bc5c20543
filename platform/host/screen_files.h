// Pictures of the virtual PC's screen written to host files: a PNG of what
// the user sees, the raw mode 13h memory with its colour registers, and the
// text screen as UTF-8 lines. Failures throw std::runtime_error naming the file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/host/screen_picture.h"

namespace pc {
class Machine;
}

namespace host {

void writePng(const std::filesystem::path& file, const RgbPicture& picture);

// The screen as the user sees it, without the pointer and the text cursor.
void writeSnapshot(const pc::Machine& machine, const std::filesystem::path& file);

// NAME.SCR (64000 bytes at A000:0000) and NAME.PAL (768 bytes of colour registers).
void writeScreenDump(const pc::Machine& machine, const std::string& name);

// The 80x25 text screen as 25 lines of UTF-8, trailing blanks dropped.
std::string textScreenUtf8(const pc::Machine& machine);
void writeTextScreen(const pc::Machine& machine, const std::filesystem::path& file);

}  // namespace host
