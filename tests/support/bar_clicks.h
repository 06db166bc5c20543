// Where the buttons of QUILTON's bars are, and a small builder for scripts
// that click them. A click on a bar needs one poll first, in which the click
// loop sees that no button is down: each click is a move there, then the click.
#pragma once

#include <string>

namespace quiltest {

struct Spot {
    int x, y;
};

// A point on each button's face (buttons stand at y = 3; faces are clickable
// from x + 5 and y + 5).
inline constexpr Spot kColorLevel{80, 12}, kColorThresh{136, 12}, kColorMono{208, 12}, kColorNext{279, 12};
inline constexpr Spot kScale2x{80, 12}, kScale3x{120, 12}, kScale4x{160, 12}, kScaleBox{200, 12}, kScaleNext{279, 12};
inline constexpr Spot kFilterMedian{66, 12}, kFilterBlend{129, 12}, kFilterBrite{184, 12}, kFilter4x4{239, 12},
    kFilterNext{279, 12};
inline constexpr Spot kPaintColor{66, 12}, kPaintFill{122, 12}, kPaintBox{170, 12}, kPaintLine{210, 12},
    kPaintNext{279, 12};
inline constexpr Spot kScanShade{80, 12}, kScanHalf{160, 12}, kScanQuit{279, 12};
inline constexpr Spot kKeepYes{126, 12}, kKeepView{186, 12}, kKeepNo{254, 12};

class Script {
public:
    Script& line(const std::string& command) {
        text_ += command + "\n";
        return *this;
    }
    Script& Click(Spot s, const char* button = "left") {
        const std::string at = std::to_string(s.x) + " " + std::to_string(s.y);
        return line("move " + at).line("click " + at + " " + button);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace quiltest
