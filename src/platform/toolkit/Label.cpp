/*
 * Shapes, measures and paints the text of labels. A label keeps two results: the shaped text,
 * which depends on what is written and in which font, and its arrangement in a box, which depends
 * on the room, size and alignment. Both are made when first asked for and dropped when a setter
 * changes what they rest on. Drawing takes the arrangement and hands it to a painter, which lays
 * down the shadow, then the outlines, then letters, rules and pictures.
 */
#include "platform/toolkit/Label.h"

#include "platform/assets/Assets.h"
#include "platform/text/Fonts.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// In ems.
constexpr float WidestOutline = 0.16f;
constexpr float Slant = 0.2f;
constexpr float RuleThickness = 0.07f;

/// Draws the glyphs of one label: all outlines first, so that none covers a neighbouring letter.
class TextPainter {
public:
    // Keeps references to all but the corner, so it must not outlive the label's shaped text and
    // arrangement.
    TextPainter(DrawList& list, const RichText& source, const TextLayout& layout, const TextStyle& style,
                Vector2 topLeft)
        : list(list), source(source), layout(layout), style(style), topLeft(topLeft) {}

    void Paint(const Brush& brush) const {
        // The label's colour is for its letters only: outlines, tagged colours and pictures take just its opacity.
        Brush letters = brush;
        letters.Tint = Color::White.WithAlpha(brush.Tint.a);
        Brush pictures = letters;
        pictures.GradientArea = {};

        // Outlines overlap, so they fade faster than the letters to look as thin.
        Brush outlines = pictures;
        // The brush holds the opacity already, so this squares it: 0.5 becomes 0.25.
        outlines.Tint.a *= brush.Tint.a;
        outlines.Shine.reset();
        if (style.Shadow > 0) PaintOutlines(outlines.Shifted({0, -style.Shadow * layout.FontSize}));
        if (style.OutlineWidth > 0) PaintOutlines(outlines);

        for (const PlacedGlyph& glyph : layout.Glyphs) {
            const CharacterStyle& look = source.StyleAt(glyph.Character);
            if (IsPicture(glyph)) {
                PaintPicture(pictures, glyph);
                continue;
            }
            // The upper 24 bits are the colour and the lowest 8 its opacity: 0xFF000080 is red at
            // 128/255, about half. The label's own colour goes in opaque, because the brush
            // already carries its opacity.
            const Color color =
                look.Rgba ? Color::FromHex(*look.Rgba >> 8, float(*look.Rgba & 255) / 255) : brush.Tint.WithAlpha(1);
            PaintLetter(letters, glyph, 0, color, style.Shade);
            if (look.Underline) PaintRule(letters, glyph, -0.16f, color);
            if (look.Strike) PaintRule(letters, glyph, 0.26f, color);
        }
    }

private:
    // Reads the face even for a sprite, so every placed glyph needs one.
    bool IsPicture(const PlacedGlyph& glyph) const {
        return glyph.Face->IsColor() || !source.StyleAt(glyph.Character).Sprite.empty();
    }

    // The layout counts down from the top of the text, while the display's y goes up.
    Vector2 PenOf(const PlacedGlyph& glyph) const { return topLeft + Vector2{glyph.X, -glyph.Y}; }

    // Image measures are in ems from the pen. With a size of 40, a top of 0.7 and a height of 0.9
    // the area starts 8 below the pen and is 36 high.
    Rect AreaOf(const PlacedGlyph& glyph, const GlyphImage& image) const {
        const Vector2 corner = PenOf(glyph) + Vector2{image.Left, image.Top - image.Height} * glyph.Size;
        return {corner.x, corner.y, image.Width * glyph.Size, image.Height * glyph.Size};
    }

    // Paints the shadow too, which is therefore as wide as the outline. Pictures get neither.
    void PaintOutlines(const Brush& brush) const {
        const float width = std::min(style.OutlineWidth, WidestOutline);
        for (const PlacedGlyph& glyph : layout.Glyphs) {
            if (!IsPicture(glyph)) PaintLetter(brush, glyph, width, style.Outline, Color::White);
        }
    }

    void PaintLetter(const Brush& brush, const PlacedGlyph& glyph, float grow, Color color, Color shade) const {
        const GlyphImage& image = glyph.Face->Image(glyph.Glyph);
        if (image.Region.IsEmpty()) return;
        // Blends from the full shade at 0.2 em below the pen to the plain colour at 0.9 em above
        // it. A white shade changes nothing, which is how outlines stay even.
        const auto colorAt = [&](float height) {
            return color * Color::Lerp(shade, Color::White, (height + 0.2f) / 1.1f);
        };
        const auto add = [&](const Brush& with) {
            list.AddField(with, AreaOf(glyph, image), image.Region.Page, CoordinatesOf(image.Region),
                          2 * FontFace::FieldSpread * glyph.Size, grow * glyph.Size, colorAt(image.Top),
                          colorAt(image.Top - image.Height));
        };
        if (!source.StyleAt(glyph.Character).Italic) return add(brush);

        Brush slanted = brush;
        // Leans the letter about its own pen: a point 10 above the pen moves right by 2 and the
        // pen's height stays put. Without the origin, letters would drift sideways the further
        // their line is from zero.
        slanted.ToScreen = brush.ToScreen * Affine{.AxisY = {Slant, 1, 0}, .Origin = {-Slant * PenOf(glyph).y, 0, 0}};
        add(slanted);
    }

    // As wide as the glyph's advance rather than its image, so that spaces are ruled as well.
    void PaintRule(const Brush& brush, const PlacedGlyph& glyph, float height, Color color) const {
        const Vector2 pen = PenOf(glyph);
        list.AddBox(brush, {pen.x, pen.y + height * glyph.Size, glyph.Advance, RuleThickness * glyph.Size},
                    {.Top = color});
    }

    void PaintPicture(const Brush& brush, const PlacedGlyph& glyph) const {
        if (const std::string& key = source.StyleAt(glyph.Character).Sprite; !key.empty()) {
            const Vector2 pen = PenOf(glyph);
            // A square with sides as long as the advance, set a little below the pen. A sprite
            // that does not load leaves its place empty.
            const Rect area{pen.x, pen.y - 0.22f * glyph.Size, glyph.Advance, glyph.Advance};
            if (const auto sprite = Assets::Load<Sprite>(key)) sprite->Draw(list, brush, area);
            return;
        }
        const GlyphImage& image = glyph.Face->Image(glyph.Glyph);
        if (image.Region.IsEmpty()) return;
        list.AddPicture(brush, AreaOf(glyph, image), {DrawSource::Kind::Picture, image.Region.Page},
                        CoordinatesOf(image.Region));
    }

    DrawList& list;
    const RichText& source;
    const TextLayout& layout;
    const TextStyle& style;
    Vector2 topLeft;
};

}  // namespace

void TextStyle::Describe(TypeBuilder<TextStyle> type) {
    type.Base<Asset>().Fields(FIELD(Font), FIELD(Size), FIELD(LineHeight), FIELD(Outline), FIELD(OutlineWidth),
                              FIELD(Shadow), FIELD(Shade), FIELD(AllCaps));
}

// Makes a style with a wrong font fail while it loads, not when a label first shows it.
void TextStyle::OnLoaded() {
    if (!Fonts::Find(Font)) throw ArgumentException("The font \"" + Font + "\" is unknown or not installed.");
}

void Label::Describe(TypeBuilder<Label> type) {
    type.Base<Graphic>().Fields(FIELD(text), FIELD(style), FIELD(font), FIELD(size), FIELD(shrink), FIELD(align),
                                FIELD(wrap), FIELD(richText), FIELD(rightToLeft));
}

// An equal text returns early, so calling this every frame costs a comparison and no new layout.
void Label::AssignText(std::string_view value) {
    if (text == value) return;
    text.assign(value);
    shaped.reset();
    // Must go along with the shaped text: the box may well be the same, and the old glyphs would
    // then be taken for the new text.
    arrangedFor.reset();
    Layout::Invalidate(*this);
}

std::string Label::GetPlainText() const {
    return RichText::Parse(text, richText).PlainText();
}

const TextStyle& Label::Style() const {
    static const TextStyle plain;
    return style ? *style : plain;
}

const ShapedText& Label::Shaped() const {
    if (!shaped) shaped = ShapedText::Of(text, {GetFont(), richText, Style().AllCaps, rightToLeft});
    return *shaped;
}

// With a size of 40 and a shrink of 0.45 the text may go down to 18. Alignment is part of the box,
// so its setter needs no reset: the next layout finds a different box.
TextBox Label::BoxFor(float width, float height) const {
    return {width, height, GetFontSize(), GetFontSize() * shrink, Style().LineHeight, wrap, align};
}

const TextLayout& Label::GetTextLayout() const {
    const Vector2 room = RectTransform::Of(*this)->GetSize();
    const TextBox box = BoxFor(room.x, room.y);
    // The box is noted after the arrangement succeeds, so that a failure here does not pass off an
    // old arrangement as current.
    if (arrangedFor != box) arranged = Shaped().Arrange(box);
    arrangedFor = box;
    return arranged;
}

// Nothing bounds the box, so this is the width at full size without wrapping.
float Label::GetPreferredWidth() const {
    return Shaped().Measure(BoxFor(TextBox::Unbounded, TextBox::Unbounded)).Width;
}

float Label::GetPreferredHeight(float width) const {
    return Shaped().Measure(BoxFor(width, TextBox::Unbounded)).Height;
}

void Label::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    if (text.empty()) return;
    const TextLayout& layout = GetTextLayout();
    // The glyphs were arranged for the rectangle's current size; the rectangle given here sets
    // just the corner they start from.
    TextPainter(list, Shaped().Source(), layout, Style(), {rect.x, rect.Max().y}).Paint(brush);
}

}  // namespace Quorvel
