// A colour with straight alpha; channels are sRGB, nominally 0..1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Scalar.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

// Holds four float channels and the arithmetic on them. The operators work on each channel by
// itself, alpha included, and clamp nothing, so sums and differences may leave 0..1 until Packed
// or ToHex clamps them to bytes. The named constants are only declared inside the struct, because
// Color is still incomplete there, and are defined below it.
struct Color {
    static void Describe(TypeBuilder<Color> type);

    float r = 0;
    float g = 0;
    float b = 0;
    // A default colour is opaque black, not clear.
    float a = 1;

    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
        // Shifts bind tighter than the mask: 0xFF8000 splits into 255, 128 and 0. The alpha is
        // taken as it is, without clamping.
        return FromBytes(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255).WithAlpha(alpha);
    }
    /// Hue, saturation and value in 0..1.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a plain name such as "green".
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Fades alpha along with the colour; follow it with WithAlpha to dim the colour alone.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    // Compares floats exactly, so a colour that went through bytes may differ from its source.
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights add up to 1, so white gives 1; alpha plays no part.
    constexpr float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// Red in the lowest byte, as vertex formats want it.
    uint32_t Packed() const;
    /// "RRGGBB" or "RRGGBBAA", with no '#'.
    std::string ToHex(bool withAlpha = false) const;

    // A t outside 0..1 goes on past the ends.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
// Not pure red plus green: as hex it is FFEB04, so parsing "yellow" and "#FFFF00" gives different
// colours.
inline constexpr Color Color::Yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::Cyan{0, 1, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1, 1};

}  // namespace Quorvel
