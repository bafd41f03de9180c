/*
 * Registers the fields of the curve holders and puts their curves in place or to use. ApplyOpacity
 * samples one curve at a given lifetime and writes the result to renderers, while the two Set
 * methods swap in the curves that a caller supplies.
 */
#include "battle/visuals/AnimationCurves.h"

#include "platform/render/Renderer.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AoEAnimationCurves::Describe(TypeBuilder<AoEAnimationCurves> type) {
    type.Base<Component>().Fields(FIELD(SizeOverLifetime), FIELD(Rotation), FIELD(RotationCoefficient),
                                  FIELD(RotationOverLifetime));
}

void ProjectileAnimationCurves::Describe(TypeBuilder<ProjectileAnimationCurves> type) {
    type.Base<Component>().Fields(FIELD(SpeedOverLifetime), FIELD(SizeOverLifetime), FIELD(OpacityOverLifetime),
                                  FIELD(AngleOverLifetime), FIELD(MaterialsToChange));
}

void ProjectileAnimationCurves::ApplyOpacity(float lifetime) const {
    const float opacity = OpacityOverLifetime.Evaluate(lifetime);
    for (const auto& renderer : MaterialsToChange) {
        // Writes the alpha alone and leaves the tint's colour: a curve value of 0.5 gives each
        // listed renderer an alpha of 0.5. Empty places in the list are skipped.
        if (renderer) renderer->Tint.a = opacity;
    }
}

void LootsplosionAnimationCurves::Describe(TypeBuilder<LootsplosionAnimationCurves> type) {
    type.Base<AVisualComponent>().Fields(FIELD(MoveOverLifetime), FIELD(JumpOverLifetime), FIELD(SizeOverLifetime));
}

void LootsplosionAnimationCurves::Set(const std::optional<Curve>& move, const std::optional<Curve>& jump,
                                      const std::optional<Curve>& size) {
    // A curve left out keeps what it held, which may come from an earlier call rather than the
    // default.
    if (move) MoveOverLifetime = *move;
    if (jump) JumpOverLifetime = *jump;
    if (size) SizeOverLifetime = *size;
}

void CurseMarkAnimationCurves::Describe(TypeBuilder<CurseMarkAnimationCurves> type) {
    type.Base<AVisualComponent>().Fields(FIELD(MoveOverLifetime), FIELD(SizeOverLifetime));
}

void CurseMarkAnimationCurves::Set(const std::optional<Curve>& move, const std::optional<Curve>& size) {
    if (move) MoveOverLifetime = *move;
    if (size) SizeOverLifetime = *size;
}

}  // namespace Tarnwick
