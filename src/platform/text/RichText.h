// Splits a text with tags into its characters and their styles. Known tags: <b> <i> <u> <s> <allcaps> <br>
// <color=name|#RRGGBB[AA]> <#RRGGBB[AA]> <size=200%|1.5em> <voffset=-0.25em> <sprite=key>. A tag left open lasts to the
// end; anything else in angle brackets is ordinary text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

struct CharacterStyle {
    /// 0xRRGGBBAA; without it the character has the colour of its label.
    std::optional<uint32_t> Rgba;
    float Scale = 1;
    /// Above the baseline, in ems of the label's size.
    float Rise = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    /// When set, the character is a placeholder for this sprite.
    std::string Sprite;

    bool operator==(const CharacterStyle&) const = default;
};

struct RichText {
    std::u32string Characters;
    /// For each character, its index in `Styles`.
    std::vector<uint32_t> StyleIndices;
    std::vector<CharacterStyle> Styles;

    /// Malformed UTF-8 becomes U+FFFD.
    static RichText Parse(std::string_view text, bool readTags = true, bool allCaps = false);

    const CharacterStyle& StyleAt(size_t index) const { return Styles[StyleIndices[index]]; }
    /// The characters as UTF-8, without tags and sprites.
    std::string PlainText() const;
};

/// "#RGB", "#RRGGBB", "#RRGGBBAA" or a common colour name, as 0xRRGGBBAA.
std::optional<uint32_t> ParseTagColor(std::string_view text);

}  // namespace Quorvel
