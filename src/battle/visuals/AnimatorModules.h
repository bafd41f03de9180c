// The modules that turn the battle's animation states into the parameters of an animator, or into sets of particles.
// One sits beside each visual that moves.
#pragma once

#include "battle/visuals/IAnimatedVisual.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/assets/Asset.h"
#include "platform/render/NameHash.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Task.h"

namespace Tarnwick {

class AnimatedVisualModule : public Component, public IAnimatedVisual {
public:
    static void Describe(TypeBuilder<AnimatedVisualModule> type);

    void SetAnimationState(int32_t state) override;
    void SetVelocityRatio(float ratio) final;
    void SetWalkSpeed(float walkSpeed) final;
    void SetAttackSpeed(float attackSpeed) final;
    void PauseAnimation() final;
    void UnpauseAnimation() final;

    /// When left out, the first on or under the object. Without any, nothing is animated.
    Ref<Quorvel::Animator> Animator;
    /// In seconds.
    float ReviveAnimationDuration = 0;

protected:
    void OnCreated() override;
    void SetTrigger(NameHash name) const;
    void ResetTrigger(NameHash name) const;

private:
    void SetWalking(bool walking) const;

    float walkSpeedMultiplier = 1;
    float attackSpeedMultiplier = 1;
    bool supportVictoryAnimation = false;
    float pausedAnimatorSpeed = 1;
    bool paused = false;
};

class AnimatedArmoredGiantVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

class AnimatedChargingGiantVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

class AnimatedDemonicGhostVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

class ScytheFamiliarAnimatedVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

/// Enemies neither flinch, revive nor cheer.
class AnimatedEnemyVisualModule final : public AnimatedVisualModule {
public:
    static void Describe(TypeBuilder<AnimatedEnemyVisualModule> type);
    void SetAnimationState(int32_t state) override;

private:
    bool deathAnimation = false;
};

/// While it leaps it burns what it touches, and cannot be hurt.
class AnimatedHellHoundVisualModule final : public AnimatedVisualModule {
public:
    static void Describe(TypeBuilder<AnimatedHellHoundVisualModule> type);
    void SetAnimationState(int32_t state) override;
    void StartFlame(bool start);

private:
    Ref<SceneObject> chargeHitBox;
    Ref<SceneObject> hurtBox;
    Ref<IVFXPlayer> effect;
    Ref<ATrigger> sound;
};

class AnimatedObjectiveChestVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

class AnimatedObjectiveSpecialVisualModule final : public AnimatedVisualModule {
public:
    void SetAnimationState(int32_t state) override;
};

struct AnimatorPair {
    static void Describe(TypeBuilder<AnimatorPair> type);

    WeaponType Weapon{};
    std::string AnimatorAddressable;
};

struct PlayerAnimatorSetup final : Asset {
    static void Describe(TypeBuilder<PlayerAnimatorSetup> type);

    std::vector<AnimatorPair> Setups;
};

class AnimatedPlayerVisualModule final : public AnimatedVisualModule {
public:
    static void Describe(TypeBuilder<AnimatedPlayerVisualModule> type);

    void SetAnimationState(int32_t state) override;
    /// Installs the controller for the weapon. A failure is logged, and leaves the controller there is.
    Task<> SetupAnimator(WeaponType weaponType);

private:
    void Swing(NameHash trigger, bool right, int32_t count);

    Ref<PlayerAnimatorSetup> animatorSetups;
};

/// For units that are drawn with particles alone: each state plays its own list.
class AnimatedParticleVisualModule final : public Component, public IAnimatedVisual {
public:
    static void Describe(TypeBuilder<AnimatedParticleVisualModule> type);

    void SetAnimationState(int32_t state) override;
    void SetVelocityRatio(float /*ratio*/) override {}
    void SetWalkSpeed(float /*walkSpeed*/) override {}
    void SetAttackSpeed(float /*attackSpeed*/) override {}
    void PauseAnimation() override;
    void UnpauseAnimation() override;

private:
    void OnEnabled() override;

    /// The particles of the state that ends vanish at once.
    bool hardTransition = false;
    Emitters idleParticles;
    Emitters movingParticles;
    Emitters attackParticles;
    Emitters dieParticles;
    Emitters reviveParticles;
    const Emitters* current = &dieParticles;
};

}  // namespace Tarnwick
