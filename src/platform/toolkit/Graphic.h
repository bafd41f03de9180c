// The base of everything that the interface draws, and the effects that any graphic can have.
#pragma once

#include <optional>

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

enum class GraphicEffect { None, Grey, Flash };
ENUM_NAMES(GraphicEffect, None, Grey, Flash);

/// A way of drawing that graphics share. The kit has "Grey", "Flash", "Highlight" and "Additive".
class GraphicMaterial : public Asset {
public:
    static void Describe(TypeBuilder<GraphicMaterial> type);

    /// A private copy to animate; of none, the plain material.
    static Ref<GraphicMaterial> CopyOf(const Ref<GraphicMaterial>& original);

    GraphicEffect Effect = GraphicEffect::None;
    /// 0 to 1.
    float EffectAmount = 1;
    /// 0 to 1 across the graphic. There is no shine while the width is 0.
    float ShineLocation = 0;
    float ShineWidth = 0;
    bool Additive = false;
};

/// A tint from top to bottom, or from left to right.
struct TintGradient {
    static void Describe(TypeBuilder<TintGradient> type);

    Color From = Color::White;
    Color To = Color::White;
    bool Horizontal = false;
};

class Graphic : public Behaviour {
public:
    static void Describe(TypeBuilder<Graphic> type);

    /// Throws InvalidCastException on an object without one.
    RectTransform* GetRectTransform() const { return Cast<RectTransform>(GetTransform()); }

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    /// The brush already carries the colour, the material and what the groups above add.
    virtual void Draw(DrawList& list, const Brush& brush, Rect rect) const = 0;

    /// Whether it catches touches, however transparent it is. Controls and scroll views catch them by themselves.
    bool RaycastTarget = false;
    /// None draws plainly.
    Ref<GraphicMaterial> Material;
    std::optional<TintGradient> ColorGradient;
    /// Switches the gradient off without forgetting it.
    bool UsesGradient = true;

private:
    Color color = Color::White;
};

/// Catches touches and shows nothing.
class HitArea : public Graphic {
public:
    HitArea() { RaycastTarget = true; }

    void Draw(DrawList&, const Brush&, Rect) const override {}
};

enum class ShadowStyle { None, Shadow, Outline, Outline8, Shadow3 };
ENUM_NAMES(ShadowStyle, None, Shadow, Outline, Outline8, Shadow3);

/// Draws flat copies of its object's graphics behind them.
class ShadowEffect : public Component {
public:
    static void Describe(TypeBuilder<ShadowEffect> type);

    std::vector<Vector2> Offsets() const;

    ShadowStyle Style = ShadowStyle::Shadow;
    Color EffectColor{0, 0, 0, 0.5f};
    Vector2 Distance{4, -4};
    /// Where set, each corner of the shadow takes this gradient's colour, with its alpha, in place of `EffectColor`:
    /// the colour at the corner's own height across the graphic, 0 at its bottom and 1 at its top, raised by
    /// `GradientRise`.
    std::optional<Quorvel::Gradient> Gradient;
    float GradientRise = 0;
};

/// Sweeps a bright band over its object's graphics, in real time.
class ShineEffect : public Component {
public:
    static void Describe(TypeBuilder<ShineEffect> type);

    /// Starts over, after the initial delay.
    void Play();
    void Stop() { Playing = false; }
    /// 0 to 1; none between sweeps.
    std::optional<float> Position() const;

    bool Playing = true;
    bool Loop = true;
    /// Seconds.
    float Duration = 0.9f;
    float LoopDelay = 2.2f;
    float InitialDelay = 0;
    /// As a share of the way.
    float Width = 0.1f;
    /// The direction of travel in degrees, counter-clockwise from +x.
    float Rotation = -30;
    float Brightness = 0.5f;
    /// The share of each half of the band that fades out; a third leaves a flat middle.
    float Softness = 1.0f / 3;
    /// 1 shines white; 0 only brightens the graphic's own colours.
    float Gloss = 1;

protected:
    void OnEnabled() override;

private:
    float startTime = 0;
};

}  // namespace Quorvel
