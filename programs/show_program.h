// SHOW, a program of the virtual PC: shows a picture in mode 13h until a key
// is read through DOS (so that a resident capture program can take it), then
// goes back to text mode. It reads a raw picture (a 64000-byte .SCR with its
// .PAL beside it) or a PNG, GIF, BMP, PCX or JPEG through the picture importer;
// the file's bytes come through DOS like any program's.
#pragma once

#include "platform/pc/calls/program_context.h"

namespace programs {

int ShowMain(pc::Machine& machine, const pc::ProgramContext& context);

}  // namespace programs
