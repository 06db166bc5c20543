// The INT 10h functions of the video BIOS, one family per file, each with the
// shape the dispatch table in video.cpp calls. Internal to the video card.
#pragma once

#include <cstdint>

#include "platform/pc/core/settings.h"

namespace pc {

class Machine;
class VideoCard;
struct Registers;

namespace video_services {

// Text output (video_text.cpp): AH = 06h, 07h, 08h, 09h, 0Ah, 0Eh.
void scrollUp(VideoCard& card, Machine& m, Registers& r);
void scrollDown(VideoCard& card, Machine& m, Registers& r);
void readCharacter(VideoCard& card, Machine& m, Registers& r);
void writeCharacterAndAttribute(VideoCard& card, Machine& m, Registers& r);
void writeCharacter(VideoCard& card, Machine& m, Registers& r);
void teletype(VideoCard& card, Machine& m, Registers& r);

// Colour registers (video_palette.cpp): AH = 10h.
void palette(VideoCard& card, Machine& m, Registers& r);

// Adapter identification (video_adapter.cpp): AH = 12h, 1Ah; INT 11h.
void alternateSelect(VideoCard& card, Machine& m, Registers& r);
void displayCombination(VideoCard& card, Machine& m, Registers& r);
uint16_t equipmentWord(const MachineSettings& settings);
// Display codes of adapters that can show mode 13h (VGA and MCGA).
bool showsMode13(const MachineSettings& settings);

}  // namespace video_services

}  // namespace pc
