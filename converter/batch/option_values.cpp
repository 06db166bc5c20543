/*
 * Parses the values of the batch options: whole numbers within a range, text colours by name or
 * number, lists of points, rectangles, and the level, zoom, rescale, fill, box and line steps.
 * Every parser returns a Parsed that holds either a value or, through Fail, only an error message.
 * Larger parsers are built from smaller ones: a step splits its text at '@', ':' or ',' and hands
 * the pieces on. An inner parser's error is usually passed up unchanged.
 */
#include "converter/batch/option_values.h"

#include <algorithm>
#include <charconv>

namespace quilton::batch {

namespace {

// A result with no value, only the message.
template <typename T>
Parsed<T> Fail(std::string error) {
    return Parsed<T>{std::nullopt, std::move(error)};
}

// Empty parts are kept: "1,,2" gives "1", "" and "2", "" gives one empty part, and "1,2," gives
// three; empty parts then fail as numbers.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The corners may come in any order: (10,5) and (2,8) give left 2, top 5, right 10, bottom 8.
Rect Normalised(Point a, Point b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Exactly two points, as L,T,R,B.
Parsed<Rect> ParseRect(std::string_view text) {
    const Parsed<std::vector<Point>> corners = ParsePoints(text, 2, 2);
    if (!corners.value) return Fail<Rect>(corners.error);
    return Parsed<Rect>{Normalised((*corners.value)[0], (*corners.value)[1]), {}};
}

// "C@REST": the colour and what follows the @.
struct Coloured {
    uint8_t colour = 0;
    std::string_view rest;
};

// Splits at the first '@': "lightred@3,4" gives colour 12 and the rest "3,4"; a missing '@' fails
// with the expected shape.
Parsed<Coloured> ParseColoured(std::string_view text, std::string_view shape) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return Fail<Coloured>("expected COLOUR@" + std::string(shape));
    const Parsed<uint8_t> colour = ParseTextColour(text.substr(0, at));
    if (!colour.value) return Fail<Coloured>(colour.error);
    return Parsed<Coloured>{Coloured{*colour.value, text.substr(at + 1)}, {}};
}

}  // namespace

// A name's position is its colour number, from black 0 to white 15; the list is built once, on
// first use.
const std::vector<std::string>& TextColourNames() {
    static const std::vector<std::string> names = {
        "black",    "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgrey",
        "darkgrey", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};
    return names;
}

Parsed<int> ParseWholeNumber(std::string_view text, int lowest, int highest) {
    int value = 0;
    // A leading '-' is accepted but not '+' or spaces; trailing characters such as "12a", and
    // values too large for int, fail as not a whole number.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size()) {
        return Fail<int>("\"" + std::string(text) + "\" is not a whole number");
    }
    // Both bounds are inclusive.
    if (value < lowest || value > highest) {
        return Fail<int>(std::string(text) + " is not within " + std::to_string(lowest) + ".." +
                         std::to_string(highest));
    }
    return Parsed<int>{value, {}};
}

Parsed<uint8_t> ParseTextColour(std::string_view text) {
    const auto& names = TextColourNames();
    // Names must match exactly, lower case; "Red" falls through to the number parse and fails.
    const auto named = std::find(names.begin(), names.end(), text);
    if (named != names.end()) return Parsed<uint8_t>{uint8_t(named - names.begin()), {}};
    const Parsed<int> number = ParseWholeNumber(text, 0, 15);
    if (!number.value) {
        // The number's own message is replaced, so the user sees both allowed forms.
        return Fail<uint8_t>("the colour \"" + std::string(text) + "\" is neither 0..15 nor a colour name");
    }
    return Parsed<uint8_t>{uint8_t(*number.value), {}};
}

Parsed<std::vector<Point>> ParsePoints(std::string_view text, std::size_t least, std::size_t most) {
    const std::vector<std::string_view> parts = Split(text, ',');
    const auto wanted = [&] {
        // With a fixed count the message says "1 point" or "2 points"; otherwise only the least is
        // named, e.g. "2 or more points".
        if (least == most) return std::to_string(least) + (least == 1 ? " point" : " points");
        return std::to_string(least) + " or more points";
    };
    // The parts must pair up into least..most points: "1,2,3" is three parts, odd, and fails.
    if (parts.size() % 2 != 0 || parts.size() / 2 < least || parts.size() / 2 > most) {
        return Fail<std::vector<Point>>("\"" + std::string(text) + "\" is not " + wanted() + " as X,Y");
    }
    std::vector<Point> points;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        // Coordinates are limited to the 16-bit signed range.
        const Parsed<int> x = ParseWholeNumber(parts[i], -32768, 32767);
        const Parsed<int> y = ParseWholeNumber(parts[i + 1], -32768, 32767);
        // Both halves are parsed first; an error in x is reported before one in y.
        if (!x.value) return Fail<std::vector<Point>>(x.error);
        if (!y.value) return Fail<std::vector<Point>>(y.error);
        points.push_back(Point{*x.value, *y.value});
    }
    return Parsed<std::vector<Point>>{points, {}};
}

Parsed<Step> ParseLevel(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, ',');
    // Exactly three offsets, one each for red, green and blue.
    if (parts.size() != 3) return Fail<Step>("expected R,G,B offsets");
    int offsets[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each offset must lie within kBoostMinimum..kBoostMaximum and is stored as int16_t.
        const Parsed<int> offset = ParseWholeNumber(parts[i], kBoostMinimum, kBoostMaximum);
        if (!offset.value) return Fail<Step>(offset.error);
        offsets[i] = *offset.value;
    }
    return Parsed<Step>{LevelStep{BoostOffsets{int16_t(offsets[0]), int16_t(offsets[1]), int16_t(offsets[2])}}, {}};
}

Parsed<Step> ParseZoom(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return Fail<Step>("expected FACTOR@X,Y, as 2@40,30");
    std::string_view factorText = text.substr(0, at);
    // One trailing x or X is dropped: "2x@40,30" gives factor 2 and corner (40,30).
    if (!factorText.empty() && (factorText.back() == 'x' || factorText.back() == 'X')) factorText.remove_suffix(1);
    const Parsed<int> factor = ParseWholeNumber(factorText, 2, 4);
    // A factor outside 2..4, or one that is not a number, gets this one fixed message.
    if (!factor.value) return Fail<Step>("the zoom factor is 2, 3 or 4");
    const Parsed<std::vector<Point>> corner = ParsePoints(text.substr(at + 1), 1, 1);
    if (!corner.value) return Fail<Step>(corner.error);
    return Parsed<Step>{ZoomStep{int16_t(*factor.value), corner.value->front()}, {}};
}

Parsed<Step> ParseRescale(std::string_view text) {
    const std::size_t colon = text.find(':');
    // The first colon separates the source rectangle from the destination.
    if (colon == std::string_view::npos) return Fail<Step>("expected L,T,R,B:L,T,R,B (source:destination)");
    const Parsed<Rect> source = ParseRect(text.substr(0, colon));
    const Parsed<Rect> destination = ParseRect(text.substr(colon + 1));
    // Both rectangles are parsed before either is checked, so a source error is reported first.
    if (!source.value) return Fail<Step>(source.error);
    if (!destination.value) return Fail<Step>(destination.error);
    // Only the source must have area; the check runs after normalising, so corners in any order
    // share a row or column only when they truly do.
    if (source.value->left == source.value->right || source.value->top == source.value->bottom) {
        return Fail<Step>("the source rectangle has no area (its corners share a row or a column)");
    }
    return Parsed<Step>{RescaleStep{*source.value, *destination.value}, {}};
}

Parsed<Step> ParseFill(std::string_view text) {
    // "COLOUR@X,Y", e.g. "4@10,20" fills with colour 4 starting at (10,20).
    const Parsed<Coloured> coloured = ParseColoured(text, "X,Y");
    if (!coloured.value) return Fail<Step>(coloured.error);
    const Parsed<std::vector<Point>> at = ParsePoints(coloured.value->rest, 1, 1);
    if (!at.value) return Fail<Step>(at.error);
    return Parsed<Step>{FillStep{coloured.value->colour, at.value->front()}, {}};
}

Parsed<Step> ParseBox(std::string_view text) {
    // "COLOUR@L,T,R,B", the rectangle in any corner order.
    const Parsed<Coloured> coloured = ParseColoured(text, "L,T,R,B");
    if (!coloured.value) return Fail<Step>(coloured.error);
    const Parsed<Rect> area = ParseRect(coloured.value->rest);
    if (!area.value) return Fail<Step>(area.error);
    return Parsed<Step>{BoxStep{coloured.value->colour, *area.value}, {}};
}

Parsed<Step> ParseLine(std::string_view text) {
    const Parsed<Coloured> coloured = ParseColoured(text, "X1,Y1,X2,Y2[,X3,Y3...]");
    if (!coloured.value) return Fail<Step>(coloured.error);
    // From 2 to 1000 points, joined in order, e.g. "white@0,0,10,10,20,0" gives three points.
    const Parsed<std::vector<Point>> points = ParsePoints(coloured.value->rest, 2, 1000);
    if (!points.value) return Fail<Step>(points.error);
    return Parsed<Step>{LineStep{coloured.value->colour, *points.value}, {}};
}

}  // namespace quilton::batch
