#include "platform/text/ShapedText.h"

#include <raqm.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/text/Fonts.h"

namespace Quorvel {
namespace {

constexpr char32_t Joiner = U'\u200D';
constexpr char32_t EmojiSelector = U'\uFE0F';
/// Lets a text fit into a box that was made from its own measured size, in ems.
constexpr float Slack = 1e-3f;
constexpr float ShrinkStep = 0.94f;
constexpr size_t CachedTexts = 4096;

bool IsSpace(char32_t character) {
    return character == ' ' || character == U'\u200B' || character == U'\u3000';
}

bool IsIdeograph(char32_t character) {
    return (character >= 0x3040 && character <= 0x9FFF) || (character >= 0x20000 && character <= 0x2FFFF);
}

/// Marks, joiners and selectors, which belong to the character before them.
bool IsAttached(char32_t character) {
    if (character < 0x300) return false;
    const auto category = utf8proc_category(utf8proc_int32_t(character));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME ||
           category == UTF8PROC_CATEGORY_CF;
}

bool MayBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after) || IsAttached(after)) return false;
    if (IsSpace(before) || IsIdeograph(after)) return true;
    return before == '-' && after >= 'a';
}

FontFace& ChooseFace(std::u32string_view text, size_t index, FontFace& preferred, FontFace* previous) {
    const char32_t character = text[index];
    if (previous && (IsAttached(character) || text[index - 1] == Joiner)) return *previous;
    if (index + 1 < text.size() && text[index + 1] == EmojiSelector) {
        if (FontFace* emoji = Fonts::Find("Emoji"); emoji && emoji->Has(character)) return *emoji;
    }
    return Fonts::ForCharacter(character, preferred);
}

float AlignmentFactor(int flags) {
    return (flags & 4) ? 1.0f : (flags & 2) ? 0.5f : 0.0f;
}

}  // namespace

ShapedText::ShapedText(std::string_view text, const ShapingOptions& options)
    : source(RichText::Parse(text, options.ReadTags, options.AllCaps)),
      advances(source.Characters.size()),
      capHeight(Fonts::Get(options.Font).CapHeight()) {
    const std::u32string& characters = source.Characters;
    for (size_t begin = 0; begin < characters.size();) {
        const size_t end = std::min(characters.find('\n', begin), characters.size());
        if (end > begin) ShapeParagraph(begin, end, options);
        begin = end + 1;
    }
}

std::shared_ptr<const ShapedText> ShapedText::Of(std::string_view text, const ShapingOptions& options) {
    static std::unordered_map<std::string, std::shared_ptr<const ShapedText>> cache;
    static std::vector<std::string> cachedFallbacks;
    if (cache.size() >= CachedTexts || cachedFallbacks != Fonts::Fallbacks()) {
        cache.clear();
        cachedFallbacks = Fonts::Fallbacks();
    }

    std::string key(options.Font);
    key += char(options.ReadTags | options.AllCaps << 1 | options.RightToLeft << 2);
    key += text;
    auto& shaped = cache[std::move(key)];
    if (!shaped) shaped = std::make_shared<ShapedText>(text, options);
    return shaped;
}

void ShapedText::ShapeParagraph(size_t begin, size_t end, const ShapingOptions& options) {
    const std::u32string_view text = std::u32string_view(source.Characters).substr(begin, end - begin);
    const std::vector<uint32_t> codePoints(text.begin(), text.end());
    const std::unique_ptr<raqm_t, decltype(&raqm_destroy)> shaper(raqm_create(), raqm_destroy);
    raqm_set_text(shaper.get(), codePoints.data(), codePoints.size());
    raqm_set_par_direction(shaper.get(), options.RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_DEFAULT);
    raqm_set_freetype_load_flags(shaper.get(), FT_LOAD_NO_HINTING | FT_LOAD_COLOR);

    FontFace& regular = Fonts::Get(options.Font);
    std::vector<FontFace*> faces;
    for (size_t i = 0; i < text.size(); ++i) {
        FontFace& preferred = source.StyleAt(begin + i).Bold ? Fonts::Bold(options.Font) : regular;
        faces.push_back(&ChooseFace(text, i, preferred, i > 0 ? faces.back() : nullptr));
        raqm_set_freetype_face_range(shaper.get(), faces.back()->Handle(), i, 1);
    }
    if (!raqm_layout(shaper.get())) return;

    size_t count = 0;
    const raqm_glyph_t* shaped = raqm_get_glyphs(shaper.get(), &count);
    for (const raqm_glyph_t* glyph = shaped; glyph != shaped + count; ++glyph) {
        const auto character = uint32_t(begin + glyph->cluster);
        const CharacterStyle& style = source.StyleAt(character);
        FontFace* face = faces[glyph->cluster];
        const float unit = face->EmsPerUnit() * style.Scale;
        const float advance = style.Sprite.empty() ? float(glyph->x_advance) * unit : 1.1f * style.Scale;
        glyphs.push_back({face, glyph->index, character, advance, float(glyph->x_offset) * unit,
                          float(glyph->y_offset) * unit + style.Rise});
        advances[character] += advance;
    }
}

ShapedText::Line ShapedText::MakeLine(size_t begin, size_t end) const {
    while (end > begin && IsSpace(source.Characters[end - 1])) --end;
    Line line{begin, end, 0, begin == end ? 1.0f : 0.0f};
    for (size_t i = begin; i < end; ++i) {
        line.Width += advances[i];
        line.Scale = std::max(line.Scale, source.StyleAt(i).Scale);
    }
    return line;
}

ShapedText::Lines ShapedText::BreakLines(float maxWidth) const {
    const std::u32string& text = source.Characters;
    Lines lines;
    size_t begin = 0;
    size_t lastBreak = 0;
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.Items.push_back(MakeLine(begin, i));
            begin = i + 1;
            width = 0;
            continue;
        }
        if (i > begin && MayBreakBetween(text[i - 1], text[i])) lastBreak = i;
        width += advances[i];
        if (width <= maxWidth + Slack || i == begin || IsSpace(text[i]) || advances[i] == 0) continue;

        const size_t end = lastBreak > begin ? lastBreak : i;
        lines.SplitsWord |= lastBreak <= begin;
        lines.Items.push_back(MakeLine(begin, end));
        begin = end;
        width = MakeLine(begin, i + 1).Width;
    }
    if (!text.empty()) lines.Items.push_back(MakeLine(begin, text.size()));
    return lines;
}

TextLayout ShapedText::Fit(const TextBox& box, Lines& lines) const {
    const float largest = std::max(box.FontSize, 1.0f);
    const float smallest = box.MinFontSize > 0 ? std::min(box.MinFontSize, largest) : largest;
    for (float size = largest;; size = std::max(smallest, size * ShrinkStep)) {
        lines = BreakLines(box.Wrap ? box.Width / size : TextBox::Unbounded);
        TextLayout layout;
        layout.FontSize = size;
        layout.LineCount = int(lines.Items.size());
        for (const Line& line : lines.Items) {
            layout.Width = std::max(layout.Width, line.Width * size);
            layout.Height += line.Scale * box.LineHeight * size;
        }
        // The air above the first line and below the last may stick out of the box.
        const float inkHeight = layout.Height - (box.LineHeight - 0.9f) * size;
        layout.Overflows = layout.Width > box.Width + 2 * Slack * size || inkHeight > box.Height;
        if (size <= smallest || (!layout.Overflows && !lines.SplitsWord)) return layout;
    }
}

TextLayout ShapedText::Measure(const TextBox& box) const {
    Lines lines;
    return Fit(box, lines);
}

TextLayout ShapedText::Arrange(const TextBox& box) const {
    Lines lines;
    TextLayout layout = Fit(box, lines);
    const float size = layout.FontSize;
    const float boxWidth = std::isfinite(box.Width) ? box.Width : layout.Width;
    const float boxHeight = std::isfinite(box.Height) ? box.Height : layout.Height;
    float top = (boxHeight - layout.Height) * AlignmentFactor(int(box.Alignment) >> 8);
    layout.Glyphs.reserve(glyphs.size());
    for (const Line& line : lines.Items) {
        // Capitals are centred in their line, whatever the font says of its ascent, so that captions sit right.
        const float baseline = top + (box.LineHeight + capHeight) / 2 * line.Scale * size;
        float x = (boxWidth - line.Width * size) * AlignmentFactor(int(box.Alignment));
        for (const Glyph& glyph : glyphs) {
            if (glyph.Character < line.Begin || glyph.Character >= line.End) continue;
            layout.Glyphs.push_back({glyph.Face, glyph.Index, glyph.Character, x + glyph.OffsetX * size,
                                     baseline - glyph.OffsetY * size, size * source.StyleAt(glyph.Character).Scale,
                                     glyph.Advance * size});
            x += glyph.Advance * size;
        }
        top += line.Scale * box.LineHeight * size;
    }
    return layout;
}

Raster PaintGlyph(std::string_view text) {
    const bool isPlain = !text.empty() && uint8_t(text.front()) < 0x80 && text.size() == 1;
    const TextLayout layout = ShapedText(text, {.Font = isPlain ? "Heading" : "Emoji", .ReadTags = false}).Arrange({});
    if (layout.Glyphs.empty() || layout.Glyphs.front().Glyph == 0) return {};
    return layout.Glyphs.front().Face->Paint(layout.Glyphs.front().Glyph);
}

}  // namespace Quorvel
