/*
 * Converts colours from HSV and text, and to packed bytes and hex text. Packed and ToHex both
 * round through ToByte, so they agree on each channel.
 */
#include "platform/math/Color.h"

#include <charconv>
#include <utility>

namespace Quorvel {
namespace {

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"white", Color::White},
    {"black", Color::Black},
    {"clear", Color::Clear},
    {"gray", Color::Gray},
    {"grey", Color::Gray},
    {"red", Color::Red},
    {"green", Color::Green},
    {"blue", Color::Blue},
    {"yellow", Color::Yellow},
    {"cyan", Color::Cyan},
    {"magenta", Color::Magenta},
    {"orange", Color::FromHex(0xFF8000)},
    {"purple", Color::FromHex(0xA020F0)},
};

uint32_t ToByte(float channel) {
    // Adding a half before truncating rounds to the nearest byte: 0.5 gives 127.5, then 128.
    return Math::TruncateToInt(Math::Clamp01(channel) * 255 + 0.5f);
}

}  // namespace

Color Color::FromHsv(float hue, float saturation, float value) {
    // Each channel is the same trapezoid over the six hue sectors, shifted by its offset. For hue
    // 0, red has sector 5 and keeps the full value, while green (3) and blue (1) drop to value *
    // (1 - saturation).
    const auto channel = [&](float offset) {
        const float sector = Math::Repeat(offset + hue * 6, 6);
        return value * (1 - saturation * Math::Clamp01(std::fmin(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    for (const auto& [name, color] : NamedColors) {
        // Names match exactly, so "White" is not found.
        if (name == text) return color;
    }
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const size_t digits = text.size() < 6 ? 1 : 2;
    // Alpha stays 255 when the text has no digits for it.
    unsigned bytes[4] = {0, 0, 0, 255};
    for (size_t channel = 0; channel * digits < text.size(); ++channel) {
        const char* first = text.data() + channel * digits;
        // Both digits must be read: "4G" stops after the 4 and is refused.
        if (std::from_chars(first, first + digits, bytes[channel], 16).ptr != first + digits) return std::nullopt;
        // Doubles the digit: 8 becomes 0x88, which is 8 * 17 = 136.
        if (digits == 1) bytes[channel] *= 17;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

uint32_t Color::Packed() const {
    // Orange, 0xFF8000 and opaque, packs to 0xFF0080FF.
    return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16 | ToByte(a) << 24;
}

std::string Color::ToHex(bool withAlpha) const {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string text;
    for (const float channel : {r, g, b, a}) text += {Digits[ToByte(channel) / 16], Digits[ToByte(channel) % 16]};
    return withAlpha ? text : text.substr(0, 6);
}

}  // namespace Quorvel
