/*
 * Builds a ModelShape from one line of words: a kind, a colour, then options in any order until
 * the line ends. The readers share one Words cursor, so a reader has to consume exactly its own
 * words before the next option is looked up. Bad input leaves through Words::Fail, which throws,
 * so a shape is returned only once the checks on it have passed.
 */
#include <algorithm>

#include "platform/render/model/ModelShape.h"
#include "platform/render/model/Words.h"

namespace Quorvel {
namespace {

// A word's index here is cast to ModelShape::Kind, so the order must follow that enum.
constexpr std::string_view KindNames[] = {"ball", "dome", "box", "cyl", "cone", "gem", "ring", "tube", "flat"};

/// A palette name, or a darker or lighter shade of it: "robe*.7".
Color ReadColor(Words& words, const ModelShape::Palette& palette) {
    const std::string_view word = words.Next();
    const size_t star = word.find('*');
    // Without a star, substr gets npos as its length and takes the whole word.
    const Color color = palette(word.substr(0, star));
    // The factor is read by a cursor of its own, so a failure quotes just the text after the star.
    return star == word.npos ? color : color * Words(word.substr(star + 1)).Number();
}

Vector3 ReadSize(Words& words) {
    const auto values = words.Numbers();
    if (values.empty() || values.size() > 3) words.Fail("size takes one to three numbers");
    // The minimum of an empty range is undefined, so the check for emptiness has to come first.
    if (std::ranges::min(values) <= 0) words.Fail("a size must be above zero");
    if (values.size() == 3) return {values[0], values[1], values[2]};
    // One number serves all axes; with two, the second is the height: "size 1 2" gives 1, 2, 1.
    return {values[0], values.back(), values[0]};
}

int ReadCount(Words& words, int least) {
    const int count = Math::RoundToInt(words.Number());
    if (count < least || count > 64) words.Fail("a count is out of range");
    return count;
}

std::vector<ModelShape::Knot> ReadKnots(Words& words, bool withRadius) {
    std::vector<ModelShape::Knot> knots;
    do {
        // Braces evaluate from left to right, so the position is read before the radius.
        knots.push_back({words.Vector(), withRadius ? words.Number() : 0});
    } while (words.Skip("to"));
    return knots;
}

void ReadOption(ModelShape& shape, Words& words, const ModelShape::Palette& palette) {
    const std::string_view word = words.Next();
    if (word == "at") {
        shape.At = words.Vector();
    } else if (word == "size") {
        shape.Size = ReadSize(words);
    } else if (word == "turn") {
        shape.Turn = words.Vector();
    } else if (word == "taper") {
        shape.Taper = words.Number();
    } else if (word == "thick") {
        shape.Thickness = words.Number();
    } else if (word == "sides") {
        shape.Sides = ReadCount(words, 3);
    } else if (word == "from") {
        shape.Knots = ReadKnots(words, shape.Form == ModelShape::Kind::Tube);
    } else if (word == "fade") {
        shape.Bottom = ReadColor(words, palette);
    } else if (word == "glow") {
        shape.Glow = words.TryNumber().value_or(1);
    } else if (word == "repeat") {
        shape.Repeats = ReadCount(words, 1);
        shape.RepeatStep = words.Vector();
    } else if (word == "around") {
        shape.Around = ReadCount(words, 1);
    } else if (word == "mirror") {
        shape.Mirrored = true;
    } else {
        words.Fail("unknown word '" + std::string(word) + "'");
    }
}

}  // namespace

ModelShape ModelShape::Read(Words& words, const Palette& palette) {
    const auto kind = std::ranges::find(KindNames, words.Next());
    if (kind == std::end(KindNames)) words.Fail("unknown shape");

    ModelShape shape;
    shape.Form = static_cast<Kind>(kind - std::begin(KindNames));
    // Form and both colours are set before the options, because "from" looks at Form to decide on
    // radii, and "fade" replaces Bottom alone.
    shape.Top = shape.Bottom = ReadColor(words, palette);
    while (!words.AtEnd()) ReadOption(shape, words, palette);

    if (shape.Form == Kind::Tube && shape.Knots.size() < 2) words.Fail("a tube needs two points");
    if (shape.Form == Kind::Flat && shape.Knots.size() < 3) words.Fail("a flat needs three points");
    return shape;
}

}  // namespace Quorvel
