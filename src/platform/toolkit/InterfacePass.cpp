/*
 * Turns the visible interface into a draw list and draws that list over the current target. The
 * traversal hands over each object with its appearance: transform, clip, opacity and greyness.
 * From these and the graphic's own colour, material, gradient and shine a brush is made, with
 * which the graphic draws itself. The list and the renderer outlive the call and serve the next
 * one.
 */
#include "platform/toolkit/InterfacePass.h"

#include "platform/scene/Display.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Traversal.h"
#include "platform/toolkit/drawing/DrawListRenderer.h"

namespace Quorvel {
namespace {

// The larger grey wins: a material at 0.5 on an object that is already at 0.8 leaves it at 0.8.
void ApplyMaterial(Brush& brush, const GraphicMaterial& material, Rect rect) {
    const float amount = Math::Clamp01(material.EffectAmount);
    if (material.Effect == GraphicEffect::Grey) brush.Grey = std::max(brush.Grey, amount);
    if (material.Effect == GraphicEffect::Flash) brush.Overlay = Color::White.WithAlpha(amount);
    if (material.ShineWidth > 0) brush.Shine = {rect, material.ShineLocation, material.ShineWidth};
    brush.Additive = material.Additive;
}

Brush BrushFor(const Graphic& graphic, const RectTransform& rect, const Appearance& appearance) {
    Brush brush;
    brush.ToScreen = appearance.ToScreen;
    brush.Clip = appearance.Clip;
    // Opacities multiply, so a graphic at 0.5 on an object at 0.5 is drawn at 0.25.
    brush.Tint = graphic.GetColor().WithAlpha(graphic.GetAlpha() * appearance.Alpha);
    brush.Grey = appearance.Grey;
    if (graphic.Material) ApplyMaterial(brush, *graphic.Material, rect.GetRect());
    if (graphic.ColorGradient && graphic.UsesGradient) {
        brush.GradientFrom = graphic.ColorGradient->From;
        brush.GradientTo = graphic.ColorGradient->To;
        brush.GradientIsHorizontal = graphic.ColorGradient->Horizontal;
        brush.GradientArea = rect.GetRect();
    }
    const ShineEffect* shine = rect.GetParts().Shine;
    // Comes after the material, so a shine with a position replaces the material's, and one
    // without leaves it. On a wholly grey brush this effect is left out.
    if (const auto position = shine && brush.Grey < 1 ? shine->Position() : std::nullopt) {
        brush.Shine = {rect.GetRect(),    *position,       shine->Width, shine->Rotation,
                       shine->Brightness, shine->Softness, shine->Gloss};
    }
    return brush;
}

void DrawGraphics(DrawList& list, const RectTransform& rect, const Appearance& appearance) {
    for (const Graphic* graphic : rect.GetParts().Graphics) {
        if (!graphic->IsEnabled() || graphic->GetAlpha() <= 0) continue;
        const Brush brush = BrushFor(*graphic, rect, appearance);
        // Shadows go into the list before their graphic, which then covers them. Each copy is the
        // graphic drawn again with a flat brush, so every offset costs one more drawing.
        if (const ShadowEffect* shadow = rect.GetParts().Shadow; shadow && shadow->IsEnabled()) {
            const Brush flat = shadow->Gradient
                                   ? brush.Silhouette(*shadow->Gradient, shadow->GradientRise, rect.GetRect())
                                   : brush.Silhouette(shadow->EffectColor);
            for (const Vector2 offset : shadow->Offsets()) graphic->Draw(list, flat.Shifted(offset), rect.GetRect());
        }
        graphic->Draw(list, brush, rect.GetRect());
    }
}

}  // namespace

void CollectInterface(DrawList& list) {
    list.Begin({Display::Width(), Display::Height()});
    TraverseInterface(TraversalFor::Drawing, [&](const RectTransform& rect, const Appearance& appearance) {
        if (appearance.Alpha <= 0) return false;
        DrawGraphics(list, rect, appearance);
        return true;
    });
}

void DrawInterface() {
    static DrawList list;
    CollectInterface(list);
    // With an empty list the renderer below is not even created.
    if (list.begin() == list.end()) return;

    // Never freed: the context may be gone by the time statics are destroyed.
    static auto* renderer = new DrawListRenderer();
    renderer->Draw(list, {Display::Width(), Display::Height()});
}

}  // namespace Quorvel
