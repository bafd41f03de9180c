// Curves that a template offers to the system that moves it. All run over a lifetime of 0..1.
#pragma once

#include <optional>

#include "battle/visuals/AVisualComponent.h"
#include "platform/math/Curve.h"

namespace Tarnwick {

class AoEAnimationCurves final : public Component {
public:
    static void Describe(TypeBuilder<AoEAnimationCurves> type);

    Curve SizeOverLifetime = Curve::Constant(1);
    bool Rotation = false;
    /// Whole turns at a curve value of 1.
    float RotationCoefficient = 1;
    Curve RotationOverLifetime = Curve::Linear(0, 0, 1, 1);
};

class ProjectileAnimationCurves final : public Component {
public:
    static void Describe(TypeBuilder<ProjectileAnimationCurves> type);

    /// Gives MaterialsToChange the opacity of that moment.
    void ApplyOpacity(float lifetime) const;

    Curve SpeedOverLifetime = Curve::Constant(1);
    Curve SizeOverLifetime = Curve::Constant(1);
    Curve OpacityOverLifetime = Curve::Constant(1);
    /// Degrees off the direction it was fired in.
    Curve AngleOverLifetime = Curve::Constant(0);
    std::vector<Ref<Renderer>> MaterialsToChange;
    Vector3 LastDirection;
};

class LootsplosionAnimationCurves final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<LootsplosionAnimationCurves> type);

    /// Replaces the curves that are given.
    void Set(const std::optional<Curve>& move, const std::optional<Curve>& jump, const std::optional<Curve>& size);

    Curve MoveOverLifetime = Curve::Linear(0, 0, 1, 1);
    Curve JumpOverLifetime = Curve::Constant(0);
    Curve SizeOverLifetime = Curve::Constant(1);
};

class CurseMarkAnimationCurves final : public AVisualComponent {
public:
    static void Describe(TypeBuilder<CurseMarkAnimationCurves> type);

    /// Replaces the curves that are given.
    void Set(const std::optional<Curve>& move, const std::optional<Curve>& size);

    Curve MoveOverLifetime = Curve::Linear(0, 0, 1, 1);
    Curve SizeOverLifetime = Curve::Constant(1);
};

}  // namespace Tarnwick
