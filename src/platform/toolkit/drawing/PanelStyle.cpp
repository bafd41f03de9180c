/*
 * Builds a panel from stacked boxes, back to front: shadow, glow, outline, lip, face and gloss.
 * Each covers part of the one before, so the order of the calls matters. Y points up here.
 */
#include "platform/toolkit/drawing/PanelStyle.h"

#include <algorithm>

#include "platform/toolkit/drawing/DrawList.h"

namespace Quorvel {
namespace {

constexpr Color ShadowColor{0.03f, 0.0f, 0.09f, 0.45f};
/// Layers under an opaque face leave out their middle on panels larger than this, which spares most of their pixels.
constexpr float LargeSide = 200;
constexpr float TallestGloss = 70;

}  // namespace

void PanelStyle::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    const float shortSide = std::min(rect.width, rect.height);
    if (shortSide <= 0) return;

    const float radius = std::min(Radius, shortSide / 2);
    const Color bottom = FillBottom.value_or(Fill);
    const bool hidesMiddle = shortSide > LargeSide && std::min(Fill.a, bottom.a) * brush.Tint.a >= 1;
    // Must reach past everything that separates an underlay's rim from the solid part of the face.
    // A third of the radius suffices for the corner, whose curve cuts in by about 0.29 of it.
    const float hidden = hidesMiddle ? radius / 3 + OutlineWidth + EdgeWidth + LipHeight + Shadow + GlowWidth + 4 : 0;
    const auto underlay = [&](const Brush& with, Rect area, float rounding, Color color, float blur) {
        list.AddBox(with, area, {.Radius = rounding, .Top = color, .Blur = blur, .HiddenInset = hidden});
    };

    // The shine crosses only the lip, the face and the gloss.
    Brush matte = brush;
    matte.Shine.reset();
    if (Shadow > 0) underlay(matte.Shifted({0, -Shadow * 0.7f}), rect, radius + Shadow / 2, ShadowColor, Shadow * 2);
    if (Glow.a > 0) underlay(matte, rect.Expanded(GlowWidth / 4), radius + GlowWidth / 2, Glow, GlowWidth * 1.5f);
    if (OutlineWidth > 0) underlay(matte, rect, radius, Outline, 0);

    Rect face = rect.Expanded(-OutlineWidth);
    const float faceRadius = std::max(0.0f, radius - OutlineWidth);
    if (LipHeight > 0) {
        underlay(brush, face, faceRadius, Lip, 0);
        // The top stays in place and the bottom rises, which bares the lip below.
        face = {face.x, face.y + LipHeight, face.width, face.height - LipHeight};
    }
    list.AddBox(brush, face, {faceRadius, Fill, bottom, Edge, EdgeWidth, Blur});
    if (Gloss <= 0) return;

    const float inset = EdgeWidth + std::min(6.0f, face.height / 10);
    const float height = std::min(face.height / 2 - inset, TallestGloss);
    // Where the face's corners are rounder than the gloss is high, it is drawn in further: radius
    // 20, height 16 and inset 4 give 4 + 2 = 6.
    const float side = inset + std::max(0.0f, faceRadius - height) / 2;
    list.AddBox(brush, {face.x + side, face.Max().y - inset - height, face.width - 2 * side, height},
                {std::max(0.0f, faceRadius - inset), Color::White.WithAlpha(Gloss), Color::White.WithAlpha(Gloss / 4)});
}

}  // namespace Quorvel
