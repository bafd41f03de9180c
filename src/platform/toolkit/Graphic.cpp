/*
 * Registers the fields of graphics, materials and effects with the type system, and works out
 * where shadow copies and shine bands go. A shine stores only its start time, set by Play and on
 * enabling; Position derives the band's place from the unscaled clock, so nothing has to advance
 * it.
 */
#include "platform/toolkit/Graphic.h"

#include "runtime/TypeInfo.h"

namespace Quorvel {

void GraphicMaterial::Describe(TypeBuilder<GraphicMaterial> type) {
    type.Base<Asset>().Fields(FIELD(Effect), FIELD(EffectAmount), FIELD(ShineLocation), FIELD(ShineWidth),
                              FIELD(Additive));
}

Ref<GraphicMaterial> GraphicMaterial::CopyOf(const Ref<GraphicMaterial>& original) {
    return original ? ShallowClone(original) : Make<GraphicMaterial>();
}

void TintGradient::Describe(TypeBuilder<TintGradient> type) {
    type.Fields(FIELD(From), FIELD(To), FIELD(Horizontal));
}

void Graphic::Describe(TypeBuilder<Graphic> type) {
    type.Base<Behaviour>()
        .With(RequiredComponent{&TypeOf<RectTransform>()})
        .Fields(FIELD(color), PROPERTY(Alpha), FIELD(RaycastTarget), FIELD(Material),
                type.Field("Gradient", &Graphic::ColorGradient), FIELD(UsesGradient));
}

void ShadowEffect::Describe(TypeBuilder<ShadowEffect> type) {
    type.Base<Component>().Fields(FIELD(Style), FIELD(EffectColor), FIELD(Distance), FIELD(Gradient),
                                  FIELD(GradientRise));
}

// With a distance of (4, -4), Shadow3 gives (4, -4), (4, 0) and (0, -4). The outlines mirror the
// distance on both axes.
std::vector<Vector2> ShadowEffect::Offsets() const {
    const auto [x, y] = Distance;
    switch (Style) {
        case ShadowStyle::None: break;
        case ShadowStyle::Shadow: return {{x, y}};
        case ShadowStyle::Shadow3: return {{x, y}, {x, 0}, {0, y}};
        case ShadowStyle::Outline: return {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
        case ShadowStyle::Outline8: return {{x, y}, {x, -y}, {-x, y}, {-x, -y}, {x, 0}, {-x, 0}, {0, y}, {0, -y}};
    }
    return {};
}

void ShineEffect::Describe(TypeBuilder<ShineEffect> type) {
    type.Base<Component>().Fields(FIELD(Playing), FIELD(Loop), FIELD(Duration), FIELD(LoopDelay), FIELD(InitialDelay),
                                  FIELD(Width), FIELD(Rotation), FIELD(Brightness), FIELD(Softness), FIELD(Gloss));
}

void ShineEffect::Play() {
    Playing = true;
    startTime = FrameTime::UnscaledNow();
}

std::optional<float> ShineEffect::Position() const {
    float elapsed = FrameTime::UnscaledNow() - startTime - InitialDelay;
    // The initial delay must be ruled out before the wrap below, which would turn a negative time
    // into a place in the cycle.
    if (!Playing || !IsEnabled() || elapsed < 0 || Duration <= 0) return {};
    // With a duration of 0.9 and a delay of 2.2, 3.55 seconds wrap to 0.45, half the way; from 0.9
    // to 3.1 there is no band.
    if (Loop) elapsed = Math::Repeat(elapsed, Duration + LoopDelay);
    return elapsed < Duration ? std::optional(elapsed / Duration) : std::nullopt;
}

void ShineEffect::OnEnabled() {
    startTime = FrameTime::UnscaledNow();
}

}  // namespace Quorvel
