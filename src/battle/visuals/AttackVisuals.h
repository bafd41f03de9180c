// Visuals that run by themselves before or during an attack: the aim, the warning on the ground, the line of a charge
// and the lobbed shell.
#pragma once

#include <optional>

#include "battle/factories/GamePoolManager.h"
#include "battle/visuals/Fwd.h"
#include "platform/math/Curve.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// Charges and discharges once in front of its owner, and then pauses itself.
class AimVisual final : public Poolable {
public:
    static void Describe(TypeBuilder<AimVisual> type);

    void Setup(const Ref<Transform>& newOwner, float newChargeDuration);
    void UpdateAimDirection(Vector3 direction) { aimDirection = direction; }
    void Pause(bool value) { paused = value; }
    bool Paused() const { return paused; }
    float DischargingDuration() const { return dischargingDuration; }

private:
    enum class AimingState { NotUsed, Charging, Discharging };

    void OnUpdate() override;

    Emitters chargingParticles;
    Emitters dischargingParticles;
    float dischargingDuration = 0;
    float distanceFromOwner = 0;

    Ref<Transform> owner;
    Vector3 aimDirection;
    AimingState state = AimingState::NotUsed;
    float chargeDuration = 0;
    float time = 0;
    bool paused = true;
};

/// Marks where an area attack will land, and goes back to its pool afterwards. The area that moves it follows it only
/// while it shows that area's warning: `Showing` counts the warnings that it has shown.
class TelegraphAreaVisual final : public ManagedPoolable {
public:
    static void Describe(TypeBuilder<TelegraphAreaVisual> type);

    void Setup(float appearDuration, float activeDuration, float disappearDuration, float newRadius);
    void Pause(bool value) { paused = value; }
    uint32_t Showing() const { return shown; }

private:
    enum class TelegraphingState { Appear, Active, Disappear };

    void OnSpawn() override;
    void OnUpdate() override;
    void Enter(TelegraphingState next);
    const Emitters& ParticlesOf(TelegraphingState phase) const;
    float DurationOf(TelegraphingState phase) const { return durations[static_cast<size_t>(phase)]; }
    void End();
    void DrawMarker();

    Emitters appearParticles;
    Emitters activeParticles;
    Emitters disappearParticles;
    /// Fills up while the warning appears, and fades while it is active.
    Ref<GroundDecal> marker;

    std::optional<TelegraphingState> state;
    std::array<float, 3> durations{};
    float radius = 0;
    float time = 0;
    bool paused = true;
    uint32_t shown = 0;
};

class ITargetingLine : public virtual Object {
public:
    /// With no duration it stays until it is hidden or the unit arrives.
    virtual Task<> Show(Vector3 worldTargetPosition, float duration = 0) = 0;
    virtual void Hide() = 0;
};

class TargetingLine final : public Behaviour, public ITargetingLine {
public:
    static void Describe(TypeBuilder<TargetingLine> type);

    Task<> Show(Vector3 worldTargetPosition, float duration = 0) override;
    /// Also calls off a Show that is still waiting.
    void Hide() override;

    Vector3 WorldTargetPosition;

private:
    static constexpr float MIN_DISTANCE_THRESHOLD_SQR = 1;
    static constexpr float ANIMATION_LERP_COEFFICIENT = 20;

    void OnCreated() override;
    void OnDisabled() override { Hide(); }
    void OnUpdate() override;

    bool useAnimatedLine = true;
    Ref<LineRenderer> lineRenderer;
    float widthMultiplier = 1;
    int32_t timesHidden = 0;
};

/// Flies in an arc, and returns to its pool on arrival.
class CurveMovementVisual final : public ManagedPoolable {
public:
    static void Describe(TypeBuilder<CurveMovementVisual> type);

    void Setup(Vector3 from, Vector3 to, float duration);
    void Pause(bool value) { paused = value; }

private:
    void OnUpdate() override;

    Curve heightCurve;
    Ref<ParticleEmitter> particlesToPlay;

    Vector3 start;
    Vector3 target;
    float time = 0;
    float maxDuration = 0;
    bool positioned = false;
    bool paused = true;
};

}  // namespace Tarnwick
