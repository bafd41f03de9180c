// The general effect players: they play particles, show objects, or turn and scale their own. Parts that a template
// leaves out are skipped.
#pragma once

#include "battle/factories/GamePoolManager.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "platform/math/Curve.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// Sends its object into the world for a while, so that an effect stays where it began.
class ReturnToSender final : public Component {
public:
    static void Describe(TypeBuilder<ReturnToSender> type);

    /// A later call replaces the pending return.
    Task<> GoAndReturnInTime(float time);
    /// Destroys the object when the parent it belongs to is gone.
    void Reattach();

private:
    void OnCreated() override;
    void OnEnabled() override;

    bool detachOnEnable = false;
    float baseTime = 1.5f;

    Weak<Transform> parent;
    Vector3 basePosition;
    int32_t latestTrip = 0;
    bool firstTime = true;
};

/// What the two plain particle players share: a sound, and the choice to play detached from their owner.
class ADetachablePlayer : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<ADetachablePlayer> type);

protected:
    using AVFXPlayer::AVFXPlayer;
    void OnAwake() override;
    void GoHome();

    Ref<ATrigger> soundTrigger;
    bool detach = false;

private:
    Weak<Transform> originalParent;
    Vector3 startingPosition;
};

class SimpleParticlePlayer final : public ADetachablePlayer {
public:
    static void Describe(TypeBuilder<SimpleParticlePlayer> type);
    SimpleParticlePlayer() : ADetachablePlayer(EffectsKeys::SIMPLE_EFFECT) {}

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    Ref<ParticleEmitter> particleSystem;
};

class MultipleParticlePlayer final : public ADetachablePlayer {
public:
    static void Describe(TypeBuilder<MultipleParticlePlayer> type);
    MultipleParticlePlayer() : ADetachablePlayer(EffectsKeys::MULTIPLE_EFFECT) {}

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    Emitters particleSystems;
    /// Seconds after which a ReturnToSender on the same object brings it back.
    float optionalReturnTime = 0;
};

/// Plays once and cannot be stopped: StopAnimation throws.
class DoubleEffectPlayer : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<DoubleEffectPlayer> type);
    DoubleEffectPlayer() : AVFXPlayer(EffectsKeys::DOUBLE_EFFECT) {}

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    Ref<ParticleEmitter> dots;
    Ref<ParticleEmitter> rays;
};

class HealingEffect final : public DoubleEffectPlayer {
    void OnAwake() override { SetKey(EffectsKeys::HEALING_EFFECT); }
};

class FlameDash final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<FlameDash> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override { SetKey(EffectsKeys::FLAME_DASH); }
    void OnUpdate() override;

    Ref<ParticleEmitter> flame;
    bool jitter = false;
};

class TauntPlayer final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<TauntPlayer> type);
    TauntPlayer() : AVFXPlayer(EffectsKeys::TAUNT_EFFECT) {}

    void SetupData(float range);
    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override { StopAnimation(); }
    void OnDisabled() override { StopAnimation(); }

    Ref<SceneObject> icon;
    /// One metre across as authored.
    Ref<SceneObject> area;
    Ref<ATrigger> soundTrigger;
};

/// Starting makes its object spring into view; stopping makes it vanish.
class VanishingPlayer final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<VanishingPlayer> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;
    float Time() const { return time; }

private:
    void OnAwake() override;
    void SetTrailing(bool trailing);

    float time = 0.3f;
    float amplitude = 0.2f;
    float elasticityPeriod = 0.1f;
    Emitters particlesToStop;
    std::vector<Ref<TrailRenderer>> otherTrails;
    Vector3 baseScale;
};

/// Shows an object for the seconds it is started with, or with 0 until it is stopped. Shows may overlap.
class ShowObjectPlayer final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<ShowObjectPlayer> type);
    ShowObjectPlayer() : AVFXPlayer(EffectsKeys::SHOW_GAMEOBJECT_EFFECT) {}

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override { StopAnimation(); }
    void OnEnabled() override { StopAnimation(); }
    void SetShown(bool shown);
    Task<> EndShowAfter(float seconds);

    Ref<SceneObject> targetObject;
    float timeShown = 1;
    int32_t running = 0;
};

class BaseExplosionAnimation final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<BaseExplosionAnimation> type);

    /// A number is the range, which sizes the circle.
    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override { SetKey(EffectsKeys::BASE_EXPLOSION); }

    Ref<ParticleEmitter> sparkles;
    Ref<ParticleEmitter> fragments;
    Ref<ParticleEmitter> circle;
    Ref<ParticleEmitter> smoke;
    Ref<ATrigger> soundEffect;
};

class BoneExplosionAnimation final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<BoneExplosionAnimation> type);

    /// A number is the range, which sizes the circle.
    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override;

    Ref<ParticleEmitter> bones;
    Ref<ParticleEmitter> fragments;
    Ref<ParticleEmitter> circle;
    Ref<ATrigger> soundEffect;
    Ref<ReturnToSender> cover;
    float estimatedTime = 0;
};

/// A pooled effect of its own. It goes back to its pool by itself, still active; StopAnimation throws.
class DeathParticle final : public ManagedPoolable, public IVFXPlayer {
public:
    static void Describe(TypeBuilder<DeathParticle> type);

    const std::string& Key() const override;
    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;
    /// The burst's own sound, if its object has one.
    void PlaySound();

private:
    void OnCreated() override;
    void OnUpdate() override;
    /// Put away by its pool, as the loading's fills put it away, it stays active, as its own return leaves it: a field
    /// of deaths then switches on no object, and only starts the bursts' emitters.
    void OnDespawn() override;

    /// When left out, the one on the same object.
    Ref<ParticleEmitter> particle;
    /// The emitters of its object and those below, found once: a burst's parts stay as its template made them, and a
    /// field of deaths starts a burst for each in one frame.
    std::vector<Ref<ParticleEmitter>> family;
    Ref<SfxTrigger> sound;
    float duration = 2;
    float timer = 0;
    bool animate = false;
};

class CustomRotator final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<CustomRotator> type);

    void StartAnimation(const EffectParameter& /*parameter*/ = {}) override { rotating = true; }
    void StopAnimation() override { rotating = false; }

private:
    void OnAwake() override;
    void OnUpdate() override;

    /// Degrees a second.
    float angularSpeed = 0;
    bool autoPlay = false;
    bool keepWorldRotation = false;
    Vector3 rotationAxis = Vector3::Up;
    bool rotationInLocalSpace = false;
    /// Over seconds, repeating.
    Curve speedModifierCurve = Curve::Linear(0, 1, 1, 1);

    Quaternion lastRotation;
    float elapsedTime = 0;
    bool rotating = false;
    bool firstFrame = true;
};

class CustomScaler final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<CustomScaler> type);

    void StartAnimation(const EffectParameter& /*parameter*/ = {}) override { playing = true; }
    void StopAnimation() override { playing = false; }

private:
    void OnAwake() override { playing = autoPlay; }
    void OnUpdate() override;

    bool autoPlay = false;
    float speed = 1;
    Curve scaleX = Curve::Linear(0, 1, 1, 1);
    Curve scaleY = scaleX;
    Curve scaleZ = scaleX;
    bool loop = false;

    float elapsedTime = 0;
    bool playing = false;
};

/// Scales an emitter's shape over the seconds since it was enabled.
class ParticleScaler final : public Behaviour {
public:
    static void Describe(TypeBuilder<ParticleScaler> type);

private:
    void OnEnabled() override { enabledAt = FrameTime::Now(); }
    void OnUpdate() override;

    Ref<ParticleEmitter> particleSystem;
    Curve scaleX = Curve::Constant(1);
    Curve scaleY = scaleX;
    Curve scaleZ = scaleX;
    float enabledAt = 0;
};

}  // namespace Tarnwick
