/*
 * Turns picture keys into sprites, checks loaded ones, and draws them through a DrawList. A stroke
 * hands its drawing to the sprite it outlines; any other sprite draws its panel, then its icon,
 * then its model's portrait. The icon is painted into the shared picture atlas on its first draw,
 * and the region is kept from then on, so later changes to its glyph, layers or resolution do not
 * show.
 */
#include "platform/toolkit/Sprite.h"

#include "platform/assets/Assets.h"
#include "platform/render/Model.h"
#include "platform/render/Portraits.h"
#include "platform/text/ShapedText.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr std::string_view StrokeSuffix = "_Stroke";
/// As a share of the picture's side.
constexpr float StrokeWidth = 0.04f;
constexpr int StrokeDirections = 12;

// Shapes the text and counts glyphs, not characters, so a sequence that the font joins into one
// glyph passes. Glyph 0 is the font's sign for a missing character.
bool IsGlyph(std::string_view text) {
    const TextLayout layout = ShapedText(text, {.Font = "Emoji", .ReadTags = false}).Arrange({});
    return layout.Glyphs.size() == 1 && layout.Glyphs.front().Glyph != 0;
}

bool ShowsEmoji(std::string_view key) {
    return std::ranges::any_of(RichText::Parse(key, false).Characters, IsEmoji);
}

/// The four lines that divide one axis of a nine-slice; the borders give way when there is no room for both.
std::array<float, 4> SliceLines(float start, float length, float low, float high) {
    // With borders of 20 and 20 on a length of 20, `fit` is 0.5 and the lines fall at 0, 10, 10
    // and 20, leaving no middle. The sign lets a negative length, as in flipped texture
    // coordinates, run downwards. The tiny minimum avoids dividing by zero without borders.
    const float fit = std::min(1.0f, std::abs(length) / std::max(low + high, 1e-6f)) * Math::Sign(length);
    return {start, start + low * fit, start + length - high * fit, start + length};
}

}  // namespace

void PanelStyle::Describe(TypeBuilder<PanelStyle> type) {
    type.Fields(FIELD(Radius), FIELD(Fill), FIELD(FillBottom), FIELD(Edge), FIELD(EdgeWidth), FIELD(Outline),
                FIELD(OutlineWidth), FIELD(Lip), FIELD(LipHeight), FIELD(Gloss), FIELD(Shadow), FIELD(Glow),
                FIELD(GlowWidth), FIELD(Blur));
}

void IconLayer::Describe(TypeBuilder<IconLayer> type) {
    type.Fields(FIELD(Glyph), FIELD(Circle), FIELD(Box), FIELD(Polygon), FIELD(Line), FIELD(Star), FIELD(Width),
                FIELD(Round), FIELD(Fill), FIELD(FillBottom), FIELD(FillRim), FIELD(Outline), FIELD(OutlineWidth),
                FIELD(Blur), FIELD(Hue), FIELD(Cut), FIELD(Inside), FIELD(Scale), FIELD(Rotate), FIELD(Offset));
}

void Sprite::Describe(TypeBuilder<Sprite> type) {
    type.Base<Asset>().Fields(FIELD(Glyph), FIELD(Layers), FIELD(Panel), FIELD(Model).With(HoldsAssetKey{}),
                              FIELD(Head), FIELD(Outline), FIELD(OutlineWidth), FIELD(Resolution), FIELD(Border),
                              FIELD(BorderScale));
}

Ref<Sprite> Sprite::FromKey(const std::string& key) {
    const auto sprite = Make<Sprite>();
    // Tested before the prefixes, so that "Head:K_Stroke" is the stroke of "Head:K" and not the
    // head of a model "K_Stroke".
    if (key.ends_with(StrokeSuffix)) {
        sprite->strokeOf = Assets::Load<Sprite>(key.substr(0, key.size() - StrokeSuffix.size()));
        return sprite->strokeOf ? sprite : nullptr;
    }
    if (key.starts_with("Model:") || key.starts_with("Head:")) {
        sprite->Model = key.substr(key.find(':') + 1);
        sprite->Head = key.starts_with("Head:");
        return Assets::Load<Quorvel::Model>(sprite->Model) ? sprite : nullptr;
    }
    // A letter of another script is its own picture; an emoji is not, for the game draws its pictures.
    if (key.empty() || uint8_t(key.back()) < 0x80 || ShowsEmoji(key) || !IsGlyph(key)) return nullptr;
    sprite->Glyph = key;
    return sprite;
}

// Bad content fails here, at loading, rather than at the first draw. An empty glyph passes, since
// it means that there is none.
void Sprite::OnLoaded() {
    const auto check = [](const std::string& glyph) {
        if (!glyph.empty() && !IsGlyph(glyph))
            throw ArgumentException("\"" + glyph + "\" is not one glyph of any font.");
    };
    check(Glyph);
    for (const IconLayer& layer : Layers) {
        if (const std::string problem = layer.Problem(); !problem.empty()) throw ArgumentException(problem);
        check(layer.Glyph);
    }
    if (Resolution < 8 || Resolution > 512) throw ArgumentException("Resolution must lie between 8 and 512.");
}

bool Sprite::Stretches() const {
    return strokeOf ? strokeOf->Stretches() : Panel || Border != Insets{};
}

void Sprite::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    if (strokeOf) return DrawStroke(list, brush, rect);
    if (Panel) Panel->Draw(list, brush, rect);
    if (!Glyph.empty() || !Layers.empty()) DrawIcon(list, brush, rect);
    if (Model.empty()) return;
    if (const auto portrait = ModelPortrait(Model, Head ? PortraitFraming::Head : PortraitFraming::Whole, Resolution)) {
        list.AddPicture(brush, rect, {DrawSource::Kind::Picture, 0, &portrait->GetTexture()}, {0, 0, 1, 1});
    }
}

Raster Sprite::Paint() const {
    // The radius is in the source's pixels: a resolution of 160 gives 6.4, rounded to 6.
    if (strokeOf) return PaintStroke(strokeOf->Paint(), Math::RoundToInt(float(strokeOf->Resolution) * StrokeWidth));
    std::vector<IconLayer> layers = Layers;
    // Added to a copy, and last, so that it lies over the layers while `Layers` stays as it was
    // loaded.
    if (!Glyph.empty()) layers.emplace_back().Glyph = Glyph;
    return PaintIcon(layers, Resolution, Outline, OutlineWidth);
}

void Sprite::DrawIcon(DrawList& list, const Brush& brush, Rect rect) const {
    if (!region) region = Atlas::Pictures().Add(Paint());
    if (region->IsEmpty()) return;

    const DrawSource source{DrawSource::Kind::Picture, region->Page};
    const Rect uv = CoordinatesOf(*region);
    if (Border == Insets{}) return list.AddPicture(brush, rect, source, uv);

    // Borders are hundredths of the icon, so this turns them into texture coordinates. A left
    // border of 30 with a scale of 2 takes 30 % of the picture's width and fills 60 units of
    // `rect`.
    const float share = uv.width / 100;
    const auto xs = SliceLines(rect.x, rect.width, Border.Left * BorderScale, Border.Right * BorderScale);
    const auto ys = SliceLines(rect.y, rect.height, Border.Bottom * BorderScale, Border.Top * BorderScale);
    const auto us = SliceLines(uv.x, uv.width, Border.Left * share, Border.Right * share);
    // `uv.height` is negative, so these lines run from the picture's bottom row to its top one, in
    // step with `ys`.
    const auto vs = SliceLines(uv.y, uv.height, Border.Bottom * share, Border.Top * share);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            list.AddPicture(brush, Rect::FromMinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}), source,
                            Rect::FromMinMax({us[column], vs[row]}, {us[column + 1], vs[row + 1]}));
        }
    }
}

void Sprite::DrawStroke(DrawList& list, const Brush& brush, Rect rect) const {
    const float width = std::min(rect.width, rect.height) * StrokeWidth;
    // The grown raster needs a source made of an icon alone. Its rectangle grows by the same share
    // of the side as the raster's stroke.
    if (!Stretches() && strokeOf->Model.empty() && !strokeOf->strokeOf)
        return DrawIcon(list, brush, rect.Expanded(width));

    // What has no raster to grow is drawn flat in a ring of places instead.
    const Brush flat = brush.Silhouette(brush.Tint.WithAlpha(1));
    // Twelve copies stand 30 degrees apart, each `width` away from the sprite's own place.
    for (int i = 0; i < StrokeDirections; ++i) {
        strokeOf->Draw(list, flat.Shifted(Vector2::Right.Rotated(360.0f * i / StrokeDirections) * width), rect);
    }
}

// The height is negative because the rows of a page count downwards. A region at Y 10 with a
// height of 20 starts at texel 30 and runs back to 10.
Rect CoordinatesOf(const AtlasRegion& region) {
    constexpr float Texel = 1.0f / Atlas::PageSize;
    return {region.X * Texel, (region.Y + region.Height) * Texel, region.Width * Texel, -region.Height * Texel};
}

}  // namespace Quorvel
