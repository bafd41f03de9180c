/*
 * Reads a text once from front to back, turning tags into changes of style and the rest into
 * characters. Parse offers what stands between angle brackets to the parser, and takes the bracket
 * as a character when that refuses. Tags change stacks and counters; a style is recorded when the
 * next character arrives, so tags with nothing between them leave no entry.
 */
#include "platform/text/RichText.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quorvel {
namespace {

/// An em space: every font has it or can make it up, and it is about as wide as an icon.
constexpr char32_t SpritePlaceholder = U'\u2003';

/// Brighter than their web namesakes, to be read on dark panels.
constexpr std::pair<std::string_view, uint32_t> NamedColors[] = {
    {"white", 0xFFFFFFFF},  {"black", 0x000000FF},  {"grey", 0xA9A6BCFF},   {"red", 0xFF5A5FFF},
    {"orange", 0xFF9A3CFF}, {"yellow", 0xFFE14DFF}, {"gold", 0xFFC933FF},   {"green", 0x7CF05AFF},
    {"teal", 0x3FE0C8FF},   {"blue", 0x5AB4FFFF},   {"purple", 0xC77DFFFF},
};

/// "150%" or "1.5em" as a factor.
std::optional<float> ParseEms(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The unit is what the number leaves over and has to match whole, so "150%" gives 1.5, while
    // "150" and "150 %" give nothing.
    const std::string_view unit = text.substr(end - text.data());
    if (error != std::errc() || !std::isfinite(value) || (unit != "%" && unit != "em")) return {};
    return std::clamp(unit == "%" ? value / 100 : value, -16.0f, 16.0f);
}

template <class T>
bool ApplyValueTag(std::vector<T>& stack, bool closing, std::optional<T> value) {
    if (closing && !stack.empty()) stack.pop_back();
    if (!closing && value) stack.push_back(*value);
    // A closing tag is consumed even with nothing open. An opening tag whose value could not be
    // read is refused, and shows up as text.
    return closing || value;
}

class Parser {
public:
    // Starting at 1 acts like an allcaps tag before the text, so a closing tag can end it.
    explicit Parser(bool allCaps) : capitals(allCaps ? 1 : 0) {}

    void Append(char32_t character) {
        if (styleChanged) Use(CurrentStyle());
        styleChanged = false;
        Result.Characters += capitals > 0 ? char32_t(utf8proc_toupper(utf8proc_int32_t(character))) : character;
        Result.StyleIndices.push_back(uint32_t(Result.Styles.size() - 1));
    }

    /// False when the text between the brackets is no tag.
    bool ApplyTag(std::string_view tag) {
        styleChanged = true;
        // The short form shares the stack of the color tag and is closed by its closing tag.
        if (tag.starts_with('#')) return ApplyValueTag(colors, false, ParseTagColor(tag));

        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find('='));
        std::string_view value = tag.substr(std::min(name.size() + 1, tag.size()));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

        if (name == "color") return ApplyValueTag(colors, closing, ParseTagColor(value));
        if (name == "size") return ApplyValueTag(scales, closing, ParseEms(value));
        if (name == "voffset") return ApplyValueTag(rises, closing, ParseEms(value));
        if (name == "sprite" && !value.empty()) {
            AppendSprite(value);
            return true;
        }
        if (name == "br" || name == "br/") {
            Append('\n');
            return true;
        }
        int* depth = SwitchNamed(name);
        // Counts rather than flags let nested tags of one kind close one by one, and the floor of
        // 0 keeps a stray closing tag from cancelling a later opening one.
        if (depth) *depth = std::max(0, *depth + (closing ? -1 : 1));
        return depth != nullptr;
    }

    RichText Result;

private:
    int* SwitchNamed(std::string_view name) {
        if (name == "b") return &bold;
        if (name == "i") return &italic;
        if (name == "u") return &underline;
        if (name == "s") return &strike;
        return name == "allcaps" ? &capitals : nullptr;
    }

    CharacterStyle CurrentStyle() const {
        CharacterStyle style;
        if (!colors.empty()) style.Rgba = colors.back();
        if (!scales.empty()) style.Scale = std::max(0.0f, scales.back());
        if (!rises.empty()) style.Rise = rises.back();
        style.Bold = bold > 0;
        style.Italic = italic > 0;
        style.Underline = underline > 0;
        style.Strike = strike > 0;
        return style;
    }

    void Use(CharacterStyle style) {
        // Only the last style is compared, so red, plain, red makes three entries, while a tag
        // that changes nothing makes none.
        if (Result.Styles.empty() || Result.Styles.back() != style) Result.Styles.push_back(std::move(style));
    }

    void AppendSprite(std::string_view key) {
        CharacterStyle style = CurrentStyle();
        style.Sprite = key;
        Use(std::move(style));
        // Append would otherwise replace the sprite's style by the current one. Setting the flag
        // again afterwards brings the next character back to the style without the sprite.
        styleChanged = false;
        Append(SpritePlaceholder);
        styleChanged = true;
    }

    std::vector<uint32_t> colors;
    std::vector<float> scales;
    std::vector<float> rises;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strike = 0;
    int capitals;
    bool styleChanged = true;
};

char32_t TakeCharacter(std::string_view& text) {
    utf8proc_int32_t character = 0;
    const auto length = utf8proc_iterate(reinterpret_cast<const uint8_t*>(text.data()), std::ssize(text), &character);
    // Dropping one byte of a malformed sequence keeps the loop in Parse moving; the two bytes E2
    // 82 at the end of a text become two replacement characters.
    text.remove_prefix(length > 0 ? length : 1);
    return length > 0 ? char32_t(character) : U'\uFFFD';
}

}  // namespace

RichText RichText::Parse(std::string_view text, bool readTags, bool allCaps) {
    Parser parser(allCaps);
    while (!text.empty()) {
        if (readTags && text.front() == '<') {
            // Stopping at a second opening bracket lets "a < b <i>" keep the first as text and
            // still find the tag.
            const size_t end = text.find_first_of("<>", 1);
            if (end != std::string_view::npos && text[end] == '>' && parser.ApplyTag(text.substr(1, end - 1))) {
                text.remove_prefix(end + 1);
                continue;
            }
        }
        const char32_t character = TakeCharacter(text);
        // Without the carriage return, a Windows line end gives a single break.
        if (character != '\r') parser.Append(character == '\t' ? ' ' : character);
    }
    return std::move(parser.Result);
}

std::string RichText::PlainText() const {
    std::string text;
    for (size_t i = 0; i < Characters.size(); ++i) {
        if (!StyleAt(i).Sprite.empty()) continue;
        uint8_t bytes[4];
        text.append(bytes, bytes + utf8proc_encode_char(utf8proc_int32_t(Characters[i]), bytes));
    }
    return text;
}

std::optional<uint32_t> ParseTagColor(std::string_view text) {
    for (const auto& [name, rgba] : NamedColors) {
        if (name == text) return rgba;
    }
    if (!text.starts_with('#')) return {};

    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // More than eight digits may overflow, but they are still consumed and then refused by their
    // count.
    if (std::from_chars(text.data() + 1, end, value, 16).ptr != end) return {};
    switch (text.size() - 1) {
        // For F80 the shifts give 0x0F080000; the factor 0x11 doubles each digit to 0xFF880000,
        // and full alpha makes it 0xFF8800FF.
        case 3: return ((value & 0xF00) << 16 | (value & 0xF0) << 12 | (value & 0xF) << 8) * 0x11 | 0xFF;
        case 6: return value << 8 | 0xFF;
        case 8: return value;
        default: return {};
    }
}

}  // namespace Quorvel
