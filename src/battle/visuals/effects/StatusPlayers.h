// The effects that a unit shows while it has a status or a buff, those of the hero collecting a drop, and the warning
// that a unit draws around itself.
#pragma once

#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/visuals/effects/MaterialSwitcher.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// Plays particles and turns a status material on for as long as it runs.
class AStatusPlayer : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<AStatusPlayer> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

protected:
    AStatusPlayer(std::string defaultKey, MaterialStatus status) : AVFXPlayer(std::move(defaultKey)), status(status) {}
    void OnAwake() override;

    /// When left out, the nearest above.
    Ref<MaterialSwitcher> materialSwitcher;

private:
    Emitters particleSystems;
    MaterialStatus status;
};

class FreezePlayer final : public AStatusPlayer {
public:
    FreezePlayer() : AStatusPlayer(EffectsKeys::FREEZE_EFFECT, MaterialStatus::Frozen) {}
};

class PoisonPlayer final : public AStatusPlayer {
public:
    PoisonPlayer() : AStatusPlayer(EffectsKeys::POISON_EFFECT, MaterialStatus::Poisoned) {}
};

class ShadowStatePlayer final : public AStatusPlayer {
public:
    ShadowStatePlayer() : AStatusPlayer(EffectsKeys::SHADOW_STATE_EFFECT, MaterialStatus::ShadowForm) {}
};

class StunPlayer final : public AStatusPlayer {
public:
    StunPlayer() : AStatusPlayer(EffectsKeys::STUN_EFFECT, MaterialStatus::Stoned) {}

private:
    void OnAwake() override;
};

/// A mark that rises and grows over the cursed.
class CursePlayer final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<CursePlayer> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnAwake() override;
    void OnDisabled() override { StopAnimation(); }
    void PoseMark(float rise, float size);

    Ref<Transform> mark;
    Ref<SceneObject> markContainer;
    Ref<CurseMarkAnimationCurves> curves;
    float animationDuration = 0;
    float animationPositionYShift = 0;
    Vector3 restPosition;
};

class ADinoSetBuffPlayer : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<ADinoSetBuffPlayer> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

protected:
    using AVFXPlayer::AVFXPlayer;

private:
    Ref<ParticleEmitter> particleSystem;
    SceneObjects optionalParticleObject;
};

class DinoSetBlueBuffPlayer final : public ADinoSetBuffPlayer {
public:
    DinoSetBlueBuffPlayer() : ADinoSetBuffPlayer(EffectsKeys::DINO_BLUE_SNACK_EFFECT) {}
};

class DinoSetGreenBuffPlayer final : public ADinoSetBuffPlayer {
public:
    DinoSetGreenBuffPlayer() : ADinoSetBuffPlayer(EffectsKeys::DINO_GREEN_SNACK_EFFECT) {}
};

class DinoSetRedBuffPlayer final : public ADinoSetBuffPlayer {
public:
    DinoSetRedBuffPlayer() : ADinoSetBuffPlayer(EffectsKeys::DINO_RED_SNACK_EFFECT) {}
};

class DinoSetYellowBuffPlayer final : public ADinoSetBuffPlayer {
public:
    DinoSetYellowBuffPlayer() : ADinoSetBuffPlayer(EffectsKeys::DINO_YELLOW_SNACK_EFFECT) {}
};

/// The hero's visual finds it by drop type, and by its key when the drop has a name.
class DropCollectingEffect final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<DropCollectingEffect> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

    std::vector<DropType> DropTypes;

private:
    void OnAwake() override;
    Task<> StopAfterTime(float seconds);

    /// Without other players, every emitter on and under the object joins these.
    Emitters particleSystems;
    std::vector<Ref<AVFXPlayer>> otherPlayers;
    SceneObjects objectsToShow;
    float optionalTimeout = 0;
};

/// Started with a radius and a duration, and with nothing else.
class TelegraphAreaPlayer final : public AVFXPlayer {
public:
    static void Describe(TypeBuilder<TelegraphAreaPlayer> type);

    void StartAnimation(const EffectParameter& parameter = {}) override;
    void StopAnimation() override;

private:
    void OnEnabled() override { StopAnimation(); }
    void OnUpdate() override;

    Emitters particlesToPlay;
    /// Of radius 1, on an object of its own. It fills up over the duration.
    Ref<GroundDecal> marker;
    float elapsed = 0;
    float duration = 0;
    bool running = false;
};

}  // namespace Tarnwick
