/*
 * Turns command-line value text into numbers, points, rectangles, text colours and stage steps,
 * each failing with a usage failure that says what was expected. parseWholeNumber is the base of
 * all of them: parsePoints calls it for every coordinate within the 16-bit range, and
 * parseTextColour falls back on it for 0..15. The step parsers split their text at ',', '@' or ':'
 * and build a Step from the pieces. Fill, box and line share parseColoured for the part before the
 * '@'. Rectangles are normalised, so whichever two opposite corners are given, left is at most
 * right and top at most bottom.
 */
#include "converter/engine/options/option_values.h"

#include <algorithm>
#include <charconv>

namespace quilton::engine {

namespace {

using common::Result;

// Wraps the usage failure as a Result<T>, so each parser can fail in one expression whatever its
// own result type.
template <typename T>
Result<T> fail(std::string error) {
    return common::usageFailure(std::move(error));
}

// Empty pieces are kept: "1,,2" gives three parts and ",5" gives "" and "5", so a stray comma
// reaches parseWholeNumber and fails there. Text with no separator gives one part, the whole text;
// empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Any two opposite corners give the same rectangle: (40,30) and (10,5) give left 10, top 5, right
// 40, bottom 30.
CornerRect normalised(Point a, Point b) {
    return CornerRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Result<CornerRect> parseRect(std::string_view text) {
    // Exactly two points, so a rectangle is exactly four numbers.
    const Result<std::vector<Point>> corners = parsePoints(text, 2, 2);
    if (!corners) return corners.error();
    return normalised((*corners)[0], (*corners)[1]);
}

// "C@REST": the colour and what follows the @.
struct Coloured {
    uint8_t colour = 0;
    std::string_view rest;
};

Result<Coloured> parseColoured(std::string_view text, std::string_view shape) {
    // Only the first '@' splits; any later '@' stays in rest and fails in the point parser.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return fail<Coloured>("expected COLOUR@" + std::string(shape));
    const Result<uint8_t> colour = parseTextColour(text.substr(0, at));
    if (!colour) return colour.error();
    return Coloured{*colour, text.substr(at + 1)};
}

}  // namespace

// Each name's index is its colour number, which parseTextColour relies on: "red" at index 4 is
// colour 4. The static vector is built on the first call.
const std::vector<std::string>& textColourNames() {
    static const std::vector<std::string> names = {
        "black",    "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgrey",
        "darkgrey", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};
    return names;
}

Result<int> parseWholeNumber(std::string_view text, int lowest, int highest) {
    int value = 0;
    // from_chars accepts a leading '-' but not '+' or spaces. Trailing text such as "12a" fails
    // the end check, and numbers too big for int fail through the error code.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size()) {
        return fail<int>("\"" + std::string(text) + "\" is not a whole number");
    }
    // Both bounds are inclusive: parseWholeNumber("15", 0, 15) gives 15, while "16" fails.
    if (value < lowest || value > highest) {
        return fail<int>(std::string(text) + " is not within " + std::to_string(lowest) + ".." +
                         std::to_string(highest));
    }
    return value;
}

Result<uint8_t> parseTextColour(std::string_view text) {
    const auto& names = textColourNames();
    // Names must match exactly, case included: "Red" is not found and falls through to the number
    // parse, which then fails.
    const auto named = std::find(names.begin(), names.end(), text);
    if (named != names.end()) return uint8_t(named - names.begin());
    // The number's own error is replaced by a message that names both accepted forms.
    const Result<int> number = parseWholeNumber(text, 0, 15);
    if (!number) {
        return fail<uint8_t>("the colour \"" + std::string(text) + "\" is neither 0..15 nor a colour name");
    }
    return uint8_t(*number);
}

Result<std::vector<Point>> parsePoints(std::string_view text, std::size_t least, std::size_t most) {
    const std::vector<std::string_view> parts = split(text, ',');
    const auto wanted = [&] {
        // With least equal to most the count is exact ("1 point"); otherwise the message says "or
        // more", even when most is bounded, as with parseLine's 2..1000.
        if (least == most) return std::to_string(least) + (least == 1 ? " point" : " points");
        return std::to_string(least) + " or more points";
    };
    // The parts must pair up, and the number of pairs must lie in least..most: "1,2,3" fails as an
    // odd count, and "4,5" with least and most 1 gives one point.
    if (parts.size() % 2 != 0 || parts.size() / 2 < least || parts.size() / 2 > most) {
        return fail<std::vector<Point>>("\"" + std::string(text) + "\" is not " + wanted() + " as X,Y");
    }
    std::vector<Point> points;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        // Both coordinates of a pair are parsed before either error is returned, so x's error is
        // the one reported when both are bad.
        const Result<int> x = parseWholeNumber(parts[i], -32768, 32767);
        const Result<int> y = parseWholeNumber(parts[i + 1], -32768, 32767);
        if (!x) return x.error();
        if (!y) return y.error();
        points.push_back(Point{*x, *y});
    }
    return points;
}

Result<Step> parseLevel(std::string_view text) {
    const std::vector<std::string_view> parts = split(text, ',');
    // Exactly three offsets, each within kBoostMinimum..kBoostMaximum, then narrowed to int16_t.
    if (parts.size() != 3) return fail<Step>("expected R,G,B offsets");
    int offsets[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const Result<int> offset = parseWholeNumber(parts[i], kBoostMinimum, kBoostMaximum);
        if (!offset) return offset.error();
        offsets[i] = *offset;
    }
    return Result<Step>(LevelStep{BoostOffsets{int16_t(offsets[0]), int16_t(offsets[1]), int16_t(offsets[2])}});
}

Result<Step> parseZoom(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return fail<Step>("expected FACTOR@X,Y, as 2@40,30");
    std::string_view factorText = text.substr(0, at);
    // One trailing x or X is dropped, so "2x@40,30" and "2@40,30" are the same. A factor outside
    // 2..4, or one that is not a number, gets the same message.
    if (!factorText.empty() && (factorText.back() == 'x' || factorText.back() == 'X')) factorText.remove_suffix(1);
    const Result<int> factor = parseWholeNumber(factorText, 2, 4);
    if (!factor) return fail<Step>("the zoom factor is 2, 3 or 4");
    // The part after the '@' must be exactly one point.
    const Result<std::vector<Point>> corner = parsePoints(text.substr(at + 1), 1, 1);
    if (!corner) return corner.error();
    return Result<Step>(ZoomStep{int16_t(*factor), corner->front()});
}

Result<Step> parseRescale(std::string_view text) {
    // Only the first colon splits; a second colon stays in the destination text and fails there.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return fail<Step>("expected L,T,R,B:L,T,R,B (source:destination)");
    const Result<CornerRect> source = parseRect(text.substr(0, colon));
    const Result<CornerRect> destination = parseRect(text.substr(colon + 1));
    // Both rectangles are parsed before either error is reported, and the source's error takes
    // precedence.
    if (!source) return source.error();
    if (!destination) return destination.error();
    // Checked after normalising, and only for the source; the destination may have no area.
    // "0,5,10,5:0,0,20,20" fails because top equals bottom.
    if (source->left == source->right || source->top == source->bottom) {
        return fail<Step>("the source rectangle has no area (its corners share a row or a column)");
    }
    return Result<Step>(RescaleStep{*source, *destination});
}

Result<Step> parseFill(std::string_view text) {
    // The shape only goes into the message when the '@' is missing.
    const Result<Coloured> coloured = parseColoured(text, "X,Y");
    if (!coloured) return coloured.error();
    const Result<std::vector<Point>> at = parsePoints(coloured->rest, 1, 1);
    if (!at) return at.error();
    return Result<Step>(FillStep{coloured->colour, at->front()});
}

Result<Step> parseBox(std::string_view text) {
    const Result<Coloured> coloured = parseColoured(text, "L,T,R,B");
    if (!coloured) return coloured.error();
    const Result<CornerRect> area = parseRect(coloured->rest);
    if (!area) return area.error();
    return Result<Step>(BoxStep{coloured->colour, *area});
}

Result<Step> parseLine(std::string_view text) {
    const Result<Coloured> coloured = parseColoured(text, "X1,Y1,X2,Y2[,X3,Y3...]");
    if (!coloured) return coloured.error();
    // A line takes at least two points and at most 1000.
    const Result<std::vector<Point>> points = parsePoints(coloured->rest, 2, 1000);
    if (!points) return points.error();
    return Result<Step>(LineStep{coloured->colour, *points});
}

}  // namespace quilton::engine
