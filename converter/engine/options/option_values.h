// The values the command line gives: whole numbers in a range, points,
// rectangles, text colours by number or name, and the stage steps built of
// them. Each parser gives the value or a usage failure that says what is wrong.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "converter/engine/conversion/steps.h"

namespace quilton::engine {

common::Result<int> parseWholeNumber(std::string_view text, int lowest, int highest);
// 0..15, or a name: black, blue, green, cyan, red, magenta, brown, lightgrey,
// darkgrey, lightblue, lightgreen, lightcyan, lightred, lightmagenta, yellow, white.
common::Result<uint8_t> parseTextColour(std::string_view text);
// "X,Y" pairs separated by commas: X1,Y1,X2,Y2,...
common::Result<std::vector<Point>> parsePoints(std::string_view text, std::size_t least, std::size_t most);

common::Result<Step> parseLevel(std::string_view text);    // R,G,B
common::Result<Step> parseZoom(std::string_view text);     // F@X,Y (F may carry an x: 2x@X,Y)
common::Result<Step> parseRescale(std::string_view text);  // L,T,R,B:L,T,R,B
common::Result<Step> parseFill(std::string_view text);     // C@X,Y
common::Result<Step> parseBox(std::string_view text);      // C@L,T,R,B
common::Result<Step> parseLine(std::string_view text);     // C@X1,Y1,X2,Y2[,...]

// The names of the 16 text colours, by number.
const std::vector<std::string>& textColourNames();

}  // namespace quilton::engine
