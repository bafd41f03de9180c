// A text turned into glyphs once, at no particular size, and then measured, wrapped and placed in a box as often as
// needed. Texts are always given in reading order: joining and right-to-left ordering happen here.
#pragma once

#include <limits>
#include <memory>

#include <boost/container/small_vector.hpp>

#include "platform/text/Raster.h"
#include "platform/text/RichText.h"

namespace Quorvel {

class FontFace;

/// One horizontal flag in the low byte and one vertical flag above it.
enum class TextAlignment : int32_t {
    TopLeft = 0x101,
    Top = 0x102,
    TopRight = 0x104,
    Left = 0x201,
    Center = 0x202,
    Right = 0x204,
    BottomLeft = 0x401,
    Bottom = 0x402,
    BottomRight = 0x404,
};

struct ShapingOptions {
    std::string_view Font = "Body";
    bool ReadTags = true;
    bool AllCaps = false;
    /// The direction of the paragraphs; otherwise each takes that of its first letter.
    bool RightToLeft = false;
};

struct TextBox {
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

    float Width = Unbounded;
    float Height = Unbounded;
    float FontSize = 40;
    /// The text shrinks down to this size before it overflows; 0 keeps `FontSize`.
    float MinFontSize = 0;
    /// Distance between baselines in ems.
    float LineHeight = 1.15f;
    bool Wrap = true;
    TextAlignment Alignment = TextAlignment::TopLeft;

    bool operator==(const TextBox&) const = default;
};

struct PlacedGlyph {
    FontFace* Face;
    uint32_t Glyph;
    /// Index of the first character that the glyph stands for.
    uint32_t Character;
    /// The pen on the baseline, from the top left corner of the box, y down.
    float X;
    float Y;
    float Size;
    float Advance;
};

struct TextLayout {
    /// Line by line, from left to right.
    std::vector<PlacedGlyph> Glyphs;
    float Width = 0;
    float Height = 0;
    float FontSize = 0;
    int LineCount = 0;
    /// The text is larger than its box even at the smallest size.
    bool Overflows = false;
};

class ShapedText {
public:
    ShapedText(std::string_view text, const ShapingOptions& options);

    /// Shares the result with other recent users of the same text.
    static std::shared_ptr<const ShapedText> Of(std::string_view text, const ShapingOptions& options = {});

    const RichText& Source() const { return source; }
    /// Size and line count only, without glyphs.
    TextLayout Measure(const TextBox& box) const;
    TextLayout Arrange(const TextBox& box) const;

private:
    /// Lengths are in ems of the text's size.
    struct Glyph {
        FontFace* Face;
        uint32_t Index;
        uint32_t Character;
        float Advance;
        float OffsetX;
        float OffsetY;
    };

    struct Line {
        size_t Begin;
        size_t End;
        float Width;
        float Scale;
        /// How far the capitals of its letters reach below and above the baseline, `<voffset>` and `<size>` counted.
        float Low;
        float High;

        /// From the line above, with room for what a letter's `<voffset>` moves beyond the largest capitals.
        float Height(float lineHeight, float capHeight) const { return Scale * (lineHeight - capHeight) + High - Low; }
    };

    struct Lines {
        // In place for a few lines: a label measures itself each time its layout asks, in most frames of a battle.
        boost::container::small_vector<Line, 8> Items;
        bool SplitsWord = false;
    };

    void ShapeParagraph(size_t begin, size_t end, const ShapingOptions& options);
    Line MakeLine(size_t begin, size_t end) const;
    Lines BreakLines(float maxWidth) const;
    TextLayout Fit(const TextBox& box, Lines& lines) const;

    RichText source;
    /// Paragraph by paragraph, in the order in which they are seen.
    std::vector<Glyph> glyphs;
    /// For each character, the width of its glyphs.
    std::vector<float> advances;
    float capHeight;
};

/// The first glyph of the text as a picture, from the colour font when that has it. Empty when no font has it.
Raster PaintGlyph(std::string_view text);

/// A pictograph, which the game draws as a picture of its own rather than sets as a letter: the arrows, signs and
/// pictures from U+2190 up that may take an emoji's form, a flag's letter, or a mark that asks for that form. The
/// copyright and trademark signs below them are letters.
bool IsEmoji(char32_t character);

/// The glyphs of emoji that texts have taken since the process began: those of the colour-emoji font, and the
/// pictographs that another font draws where that one is missing. For a label, a glyph painted into an icon or a sprite
/// whose key is an emoji alike, counted as each text is shaped (a text that several labels share, once). The game
/// draws its own pictures, so a player should see none of them.
struct EmojiTally {
    int64_t Glyphs = 0;
    /// The first few texts that took any, without their tags, to find where they come from.
    std::vector<std::string> Texts;
};
const EmojiTally& EmojiGlyphsTaken();

}  // namespace Quorvel
