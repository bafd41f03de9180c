/*
 * Turns a text into positioned glyphs in two stages. The constructor parses the tags, shapes one
 * paragraph after another and keeps the glyphs and the characters' advances in ems, free of any
 * font size. Measure and Arrange then go through Fit, which breaks lines from those advances at
 * smaller and smaller sizes until the box holds them or the minimum is reached, and Arrange scales
 * the glyphs to pixels with y down. One shaping thus serves many boxes, and Of shares the results
 * between callers through a cache.
 */
#include "platform/text/ShapedText.h"

#include <hb-ft.h>
#include <hb.h>
#include <raqm.h>
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/text/Fonts.h"
#include "platform/text/Itemizer.h"

namespace Quorvel {
namespace {

constexpr char32_t Joiner = U'\u200D';
constexpr char32_t EmojiSelector = U'\uFE0F';
/// Lets a text fit into a box that was made from its own measured size, in ems.
constexpr float Slack = 1e-3f;
constexpr float ShrinkStep = 0.94f;
constexpr size_t CachedTexts = 4096;
constexpr size_t TalliedTexts = 64;

bool IsSpace(char32_t character) {
    // A no-break space is left out, so no line breaks at it.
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
    // Lets "well-known" break after the hyphen but keeps "-5" and "A-B" whole, as digits and
    // capitals come before 'a'.
    return before == '-' && after >= 'a';
}

FontFace& ChooseFace(std::u32string_view text, size_t index, FontFace& preferred, FontFace* previous) {
    const char32_t character = text[index];
    // A mark has to be in the run of its base to be placed on it, and a joined emoji in one run to
    // merge into one glyph. The first character has no previous face, which also keeps index - 1
    // in range.
    if (previous && (IsAttached(character) || text[index - 1] == Joiner)) return *previous;
    if (index + 1 < text.size() && text[index + 1] == EmojiSelector) {
        if (FontFace* emoji = Fonts::Find("Emoji"); emoji && emoji->Has(character)) return *emoji;
    }
    return Fonts::ForCharacter(character, preferred);
}

float AlignmentFactor(int flags) {
    // Bit 4 puts text at the far end, bit 2 in the middle, anything else at the start. Arrange
    // passes the low bits for x and those from bit 8 up for y.
    return (flags & 4) ? 1.0f : (flags & 2) ? 0.5f : 0.0f;
}

/// The one script of a paragraph that reads left to right throughout, common characters taking it; `COMMON` when it
/// has none of its own, and `INVALID` when it needs the bidirectional itemizer: another script beside it, a
/// right-to-left or directional character, or one that joins.
hb_script_t SingleScript(std::u32string_view text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t found = HB_SCRIPT_COMMON;
    for (const char32_t character : text) {
        // The ranges leave out the invisible joiners and direction marks from 0x200B to 0x200F and
        // the controls from 0x202A to 0x202E, which sends their paragraphs to the itemizer.
        const bool isSimple = character < 0x590 || (character >= 0x2010 && character <= 0x2027) ||
                              (character >= 0x2030 && character <= 0x205E) ||
                              (character >= 0x20A0 && character <= 0x20CF);
        if (!isSimple) return HB_SCRIPT_INVALID;
        const hb_script_t script = hb_unicode_script(unicode, character);
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == found) continue;
        if (found != HB_SCRIPT_COMMON) return HB_SCRIPT_INVALID;
        found = script;
    }
    return found;
}

bool alwaysItemize = false;

EmojiTally& Tally() {
    static EmojiTally tally;
    return tally;
}

void TallyEmoji(int64_t glyphs, const RichText& source) {
    if (glyphs == 0) return;
    EmojiTally& tally = Tally();
    tally.Glyphs += glyphs;
    std::string text = source.PlainText();
    if (tally.Texts.size() < TalliedTexts && std::ranges::find(tally.Texts, text) == tally.Texts.end()) {
        tally.Texts.push_back(std::move(text));
    }
}

/// The shaper's view of a face, made on first use and kept while the process runs, as the faces are: its shaping
/// plans then serve every later text in it. They are given back when the process ends, before the faces they hold.
hb_font_t* ShaperFont(FontFace& face) {
    struct Fonts {
        Fonts() = default;
        Fonts(const Fonts&) = delete;
        Fonts& operator=(const Fonts&) = delete;
        ~Fonts() {
            for (const auto& [_, font] : byFace) hb_font_destroy(font);
        }
        std::unordered_map<FontFace*, hb_font_t*> byFace;
    };
    // The face passed in already exists, so its library is older than this object and is destroyed
    // after it.
    static Fonts fonts;
    hb_font_t*& font = fonts.byFace[&face];
    if (!font) {
        font = hb_ft_font_create_referenced(face.Handle());
        hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING | FT_LOAD_COLOR);
    }
    return font;
}

/// Shapes a left-to-right paragraph of one script in runs of one face, with each face's own shaper font, whose plans
/// stay cached from one text to the next. The glyphs come out as the itemizer gives them.
template <typename Keep>
void ShapeRuns(std::u32string_view text, const std::vector<FontFace*>& faces, hb_script_t script, const Keep& keep) {
    static hb_buffer_t* const buffer = hb_buffer_create();
    static const hb_language_t language = hb_language_get_default();
    const auto* codePoints = reinterpret_cast<const uint32_t*>(text.data());
    for (size_t run = 0; run < text.size();) {
        size_t runEnd = run + 1;
        while (runEnd < text.size() && faces[runEnd] == faces[run]) ++runEnd;
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is handed over with the run marked in it, so that the shaper sees
        // the neighbours, and clusters count from the start of the paragraph, as keep expects.
        hb_buffer_add_utf32(buffer, codePoints, int(text.size()), unsigned(run), int(runEnd - run));
        hb_buffer_set_script(buffer, script);
        hb_buffer_set_language(buffer, language);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(ShaperFont(*faces[run]), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            keep(infos[i].cluster, infos[i].codepoint, positions[i].x_advance, positions[i].x_offset,
                 positions[i].y_offset);
        }
        run = runEnd;
    }
}

/// The glyphs that show an emoji. A glyph stands for its characters up to the next glyph's: a keycap's mark, or the
/// selector that asks for an emoji's form, may follow a letter that a text font draws.
template <typename Glyphs>
int64_t CountEmoji(const Glyphs& glyphs, const RichText& source) {
    const std::u32string& characters = source.Characters;
    const auto isColour = [](const auto& glyph) { return glyph.Face->IsColor(); };
    if (std::ranges::none_of(characters, IsEmoji) && std::ranges::none_of(glyphs, isColour)) return 0;

    std::vector<uint32_t> starts;
    starts.reserve(glyphs.size());
    for (const auto& glyph : glyphs) starts.push_back(glyph.Character);
    // The itemizer gives right-to-left glyphs in visual order, so the starts are sorted before the
    // next one is searched.
    std::ranges::sort(starts);
    return std::ranges::count_if(glyphs, [&](const auto& glyph) {
        // A sprite's placeholder is drawn as its sprite, whatever face it fell to.
        if (!source.StyleAt(glyph.Character).Sprite.empty()) return false;
        if (isColour(glyph)) return true;
        // Skips glyphs with the same start. With starts 0, 0, 3 a glyph at 0 stands for characters
        // 0 to 2, and the last one for all up to the text's end.
        const auto next = std::ranges::upper_bound(starts, glyph.Character);
        const size_t end = next == starts.end() ? characters.size() : *next;
        return std::any_of(characters.begin() + glyph.Character, characters.begin() + ptrdiff_t(end), IsEmoji);
    });
}

}  // namespace

ShapedText::ShapedText(std::string_view text, const ShapingOptions& options)
    : source(RichText::Parse(text, options.ReadTags, options.AllCaps)),
      advances(source.Characters.size()),
      capHeight(Fonts::Get(options.Font).CapHeight()) {
    const std::u32string& characters = source.Characters;
    for (size_t begin = 0; begin < characters.size();) {
        // After the last line break find gives npos, which is cut to the size and ends the loop.
        // Empty paragraphs need no shaping; BreakLines still gives them a line.
        const size_t end = std::min(characters.find('\n', begin), characters.size());
        if (end > begin) ShapeParagraph(begin, end, options);
        begin = end + 1;
    }
    TallyEmoji(CountEmoji(glyphs, source), source);
}

std::shared_ptr<const ShapedText> ShapedText::Of(std::string_view text, const ShapingOptions& options) {
    static std::unordered_map<std::string, std::shared_ptr<const ShapedText>> cache;
    static std::vector<std::string> cachedFallbacks;
    // The choice of faces depends on the fallbacks, so a change makes all entries stale. Callers
    // that still hold a text keep it alive through its shared pointer.
    if (cache.size() >= CachedTexts || cachedFallbacks != Fonts::Fallbacks()) {
        cache.clear();
        cachedFallbacks = Fonts::Fallbacks();
    }

    std::string key(options.Font);
    // A byte from 0 to 7 between font name and text carries the options: reading tags from right
    // to left gives 1 + 4 = 5.
    key += char(options.ReadTags | options.AllCaps << 1 | options.RightToLeft << 2);
    key += text;
    auto& shaped = cache[std::move(key)];
    if (!shaped) shaped = std::make_shared<ShapedText>(text, options);
    return shaped;
}

void ShapedText::ShapeParagraph(size_t begin, size_t end, const ShapingOptions& options) {
    const std::u32string_view text = std::u32string_view(source.Characters).substr(begin, end - begin);
    FontFace& regular = Fonts::Get(options.Font);
    std::vector<FontFace*> faces;
    faces.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        FontFace& preferred = source.StyleAt(begin + i).Bold ? Fonts::Bold(options.Font) : regular;
        faces.push_back(&ChooseFace(text, i, preferred, i > 0 ? faces.back() : nullptr));
    }

    const auto keep = [&](uint32_t cluster, uint32_t index, int32_t advanceX, int32_t offsetX, int32_t offsetY) {
        const auto character = uint32_t(begin + cluster);
        const CharacterStyle& style = source.StyleAt(character);
        FontFace* face = faces[cluster];
        // A plain face has 1/8192 em a unit, so an advance of 4096 at a scale of 1.5 makes 0.75
        // ems.
        const float unit = face->EmsPerUnit() * style.Scale;
        const float advance = style.Sprite.empty() ? float(advanceX) * unit : 1.1f * style.Scale;
        glyphs.push_back({face, index, character, advance, float(offsetX) * unit, float(offsetY) * unit + style.Rise});
        // The glyphs of one cluster add up at its first character; the others of a ligature keep
        // 0, by which BreakLines knows not to part them.
        advances[character] += advance;
    };

    if (const hb_script_t script = SingleScript(text);
        !options.RightToLeft && !alwaysItemize && script != HB_SCRIPT_INVALID) {
        ShapeRuns(text, faces, script, keep);
        return;
    }

    const std::vector<uint32_t> codePoints(text.begin(), text.end());
    const std::unique_ptr<raqm_t, decltype(&raqm_destroy)> shaper(raqm_create(), raqm_destroy);
    raqm_set_text(shaper.get(), codePoints.data(), codePoints.size());
    raqm_set_par_direction(shaper.get(), options.RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_DEFAULT);
    raqm_set_freetype_load_flags(shaper.get(), FT_LOAD_NO_HINTING | FT_LOAD_COLOR);
    for (size_t i = 0; i < text.size(); ++i) raqm_set_freetype_face_range(shaper.get(), faces[i]->Handle(), i, 1);
    // On failure the paragraph has no glyphs and advances of 0, but still gets its line.
    if (!raqm_layout(shaper.get())) return;

    size_t count = 0;
    const raqm_glyph_t* shaped = raqm_get_glyphs(shaper.get(), &count);
    for (const raqm_glyph_t* glyph = shaped; glyph != shaped + count; ++glyph) {
        keep(glyph->cluster, glyph->index, glyph->x_advance, glyph->x_offset, glyph->y_offset);
    }
}

ShapedText::Line ShapedText::MakeLine(size_t begin, size_t end) const {
    while (end > begin && IsSpace(source.Characters[end - 1])) --end;
    // An empty line counts as plain text at scale 1, a capital high; otherwise the extents start
    // at 0 and grow with the characters.
    Line line{begin, end, 0, begin == end ? 1.0f : 0.0f, 0, begin == end ? capHeight : 0.0f};
    for (size_t i = begin; i < end; ++i) {
        const CharacterStyle& style = source.StyleAt(i);
        line.Width += advances[i];
        line.Scale = std::max(line.Scale, style.Scale);
        line.Low = std::min(line.Low, style.Rise);
        line.High = std::max(line.High, style.Rise + capHeight * style.Scale);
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
        // The first character is kept even if too wide, so that a line is not empty and the loop
        // moves on. Spaces may hang over, as MakeLine trims them at a line's end, and characters
        // without an advance stay with what precedes them.
        if (width <= maxWidth + Slack || i == begin || IsSpace(text[i]) || advances[i] == 0) continue;

        // With advances of 1, a width of 4 and "aa bb", the last b overflows; the line ends at 3,
        // is trimmed to "aa", and the next starts with a width of 2. Without a break since the
        // line began, the word itself is split.
        const size_t end = lastBreak > begin ? lastBreak : i;
        lines.SplitsWord |= lastBreak <= begin;
        lines.Items.push_back(MakeLine(begin, end));
        begin = end;
        width = MakeLine(begin, i + 1).Width;
    }
    // A text that ends in a line break gets an empty last line, an empty text none.
    if (!text.empty()) lines.Items.push_back(MakeLine(begin, text.size()));
    return lines;
}

TextLayout ShapedText::Fit(const TextBox& box, Lines& lines) const {
    const float largest = std::max(box.FontSize, 1.0f);
    // No minimum means no shrinking: the loop ends after one try.
    const float smallest = box.MinFontSize > 0 ? std::min(box.MinFontSize, largest) : largest;
    for (float size = largest;; size = std::max(smallest, size * ShrinkStep)) {
        // Advances are in ems, so the box is too: 200 pixels are 10 ems at size 20 and 10.6 at
        // 18.8. Lines therefore have to be broken anew at each size.
        lines = BreakLines(box.Wrap ? box.Width / size : TextBox::Unbounded);
        TextLayout layout;
        layout.FontSize = size;
        layout.LineCount = int(lines.Items.size());
        for (const Line& line : lines.Items) {
            layout.Width = std::max(layout.Width, line.Width * size);
            layout.Height += line.Height(box.LineHeight, capHeight) * size;
        }
        // The air above the first line and below the last may stick out of the box.
        const float inkHeight = layout.Height - (box.LineHeight - 0.9f) * size;
        // Twice the slack of BreakLines, so that a line it let through does not count as
        // overflowing by rounding.
        layout.Overflows = layout.Width > box.Width + 2 * Slack * size || inkHeight > box.Height;
        // A size that splits a word is passed over as if it overflowed. The smallest size is
        // accepted either way, with Overflows telling the caller.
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
    // An unbounded box takes the text's own size, which leaves nothing to align but shorter lines
    // against the longest.
    const float boxWidth = std::isfinite(box.Width) ? box.Width : layout.Width;
    const float boxHeight = std::isfinite(box.Height) ? box.Height : layout.Height;
    float top = (boxHeight - layout.Height) * AlignmentFactor(int(box.Alignment) >> 8);
    layout.Glyphs.reserve(glyphs.size());
    for (const Line& line : lines.Items) {
        // Capitals are centred in their line, whatever the font says of its ascent, so that captions sit right; so are
        // the capitals of a line whose letters are raised or lowered, from the highest to the lowest.
        const float height = line.Height(box.LineHeight, capHeight);
        // Capitals 0.7 high in a line of 1.2 leave 0.25 above and below, so the baseline lies 0.95
        // ems under the top, 19 pixels at size 20.
        const float baseline = top + ((height - (line.High - line.Low)) / 2 + line.High) * size;
        float x = (boxWidth - line.Width * size) * AlignmentFactor(int(box.Alignment));
        for (const Glyph& glyph : glyphs) {
            // Glyphs are matched by character, as those of a right-to-left paragraph do not run in
            // text order; this also drops the trimmed spaces.
            if (glyph.Character < line.Begin || glyph.Character >= line.End) continue;
            layout.Glyphs.push_back({glyph.Face, glyph.Index, glyph.Character, x + glyph.OffsetX * size,
                                     baseline - glyph.OffsetY * size, size * source.StyleAt(glyph.Character).Scale,
                                     glyph.Advance * size});
            x += glyph.Advance * size;
        }
        top += height * size;
    }
    return layout;
}

void Itemizer::SetAlwaysUsed(bool always) {
    // Concerns texts shaped from now on; those in the cache of Of stay as they are.
    alwaysItemize = always;
}

Raster PaintGlyph(std::string_view text) {
    const bool isPlain = !text.empty() && uint8_t(text.front()) < 0x80 && text.size() == 1;
    const TextLayout layout = ShapedText(text, {.Font = isPlain ? "Heading" : "Emoji", .ReadTags = false}).Arrange({});
    // Index 0 is the missing glyph, so a character that no font has gives an empty raster rather
    // than a box. Of several glyphs the first is painted.
    if (layout.Glyphs.empty() || layout.Glyphs.front().Glyph == 0) return {};
    return layout.Glyphs.front().Face->Paint(layout.Glyphs.front().Glyph);
}

bool IsEmoji(char32_t character) {
    // Below this lie signs such as © and ™, which Unicode counts as pictographs but which are left
    // as ordinary text here.
    constexpr char32_t FirstPictograph = 0x2190;
    const bool isFlagLetter = character >= 0x1F1E6 && character <= 0x1F1FF;
    const bool isTag = character >= 0xE0020 && character <= 0xE007F;
    // A skin tone shows as a swatch of its own.
    const bool isSkinTone = character >= 0x1F3FB && character <= 0x1F3FF;
    const bool asksForEmoji = character == 0xFE0F || character == 0x20E3;
    if (isFlagLetter || isSkinTone || isTag || asksForEmoji) return true;
    return character >= FirstPictograph && character <= 0x10FFFF &&
           utf8proc_get_property(utf8proc_int32_t(character))->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

const EmojiTally& EmojiGlyphsTaken() {
    // The tally grows at shaping, not at drawing: a text taken from the cache adds nothing.
    return Tally();
}

}  // namespace Quorvel
