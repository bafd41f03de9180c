/*
 * Draws sprites, whole or partly filled, and render textures into a draw list. Image::Draw first
 * settles the rectangle, then narrows a copy of the brush or the rectangle itself to the filled
 * share, and leaves the drawing to the sprite.
 */
#include "platform/toolkit/Image.h"

#include "platform/render/RenderTexture.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// The edge that the fill starts from stays put: Right keeps the left edge, Up keeps rect.y. Only
// the size along the fill is scaled.
Rect FilledPart(Rect rect, FillMethod method, float amount) {
    const Vector2 size = rect.Size() * amount;
    if (method == FillMethod::Right) return {rect.x, rect.y, size.x, rect.height};
    if (method == FillMethod::Left) return {rect.Max().x - size.x, rect.y, size.x, rect.height};
    return {rect.x, method == FillMethod::Up ? rect.y : rect.Max().y - size.y, rect.width, size.y};
}

}  // namespace

void Image::Describe(TypeBuilder<Image> type) {
    type.Base<Graphic>().Fields(FIELD(sprite), FIELD(Fill), PROPERTY(FillAmount), FIELD(KeepAspect));
}

void Image::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    if (!sprite || fillAmount <= 0) return;
    if (KeepAspect && !sprite->Stretches()) {
        const Vector2 half = Vector2::One * (std::min(rect.width, rect.height) / 2);
        rect = Rect::FromMinMax(rect.Center() - half, rect.Center() + half);
    }
    if (fillAmount >= 1) return sprite->Draw(list, brush, rect);

    Brush partial = brush;
    if (Fill == FillMethod::Clockwise || Fill == FillMethod::CounterClockwise) {
        const float sweep = 360 * fillAmount;
        // Angles run counter-clockwise from +x, with the top at 90. A clockwise quarter therefore
        // spans 0 to 90, a counter-clockwise one 90 to 180.
        partial.Only = {rect.Center(), Fill == FillMethod::Clockwise ? 90 - sweep : 90, sweep};
    } else if (sprite->Stretches()) {
        // A bar keeps its round end, until it is too short for one and is cut instead.
        const float shortest =
            std::min(rect.width, rect.height) / (Fill <= FillMethod::Left ? rect.width : rect.height);
        // In a 200 by 20 bar the shortest share is 0.1: at 0.04 the sprite is drawn 20 wide and
        // cut to 8. The cut must be taken before the next line replaces the rectangle.
        if (fillAmount < shortest) partial.Within = FilledPart(rect, Fill, fillAmount);
        rect = FilledPart(rect, Fill, std::max(fillAmount, shortest));
    } else {
        partial.Within = FilledPart(rect, Fill, fillAmount);
    }
    sprite->Draw(list, partial, rect);
}

void TextureImage::Describe(TypeBuilder<TextureImage> type) {
    type.Base<Graphic>().Fields(FIELD(Texture), FIELD(UvRect));
}

void TextureImage::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    if (Texture) list.AddPicture(brush, rect, {DrawSource::Kind::Picture, 0, &Texture->GetTexture()}, UvRect);
}

}  // namespace Quorvel
