// An effect that lives under an entity's visual, which hands it out by key to whoever wants to start or stop it.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "battle/visuals/Fwd.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

/// Nothing, a number, a pair of numbers or a list of positions. An effect ignores what it does not understand.
using EffectParameter = std::variant<std::monostate, float, std::pair<float, float>, std::vector<Vector3>>;

class IVFXPlayer : public virtual Object {
public:
    virtual const std::string& Key() const = 0;
    virtual void StartAnimation(const EffectParameter& parameter = {}) = 0;
    virtual void StopAnimation() = 0;
};

class AVFXPlayer : public Behaviour, public IVFXPlayer {
public:
    static void Describe(TypeBuilder<AVFXPlayer> type);

    const std::string& Key() const final { return key; }
    void SetKey(std::string value) { key = std::move(value); }

protected:
    /// `defaultKey` holds unless the template gives another.
    explicit AVFXPlayer(std::string defaultKey = {}) : key(std::move(defaultKey)) {}

    virtual void OnAwake() {}

private:
    void OnCreated() final { OnAwake(); }

    std::string key;
};

namespace EffectsKeys {

inline constexpr char BASE_EXPLOSION[] = "baseExplosion";
inline constexpr char BONE_EXPLOSION[] = "PREFAB_BoneExplosion";
inline constexpr char FLAME_DASH[] = "flameDash";
inline constexpr char HEALING_EFFECT[] = "healing_effect";
inline constexpr char SHOW_GAMEOBJECT_EFFECT[] = "ShowGameobjectEffect";
inline constexpr char SIMPLE_EFFECT[] = "SimpleEffect";
inline constexpr char DOUBLE_EFFECT[] = "doubleEffect";
inline constexpr char MULTIPLE_EFFECT[] = "multiple_effect";
inline constexpr char VANISH_EFFECT[] = "vanish_effect";
inline constexpr char VANISH[] = "Vanish";
inline constexpr char STUN_EFFECT[] = "StunEffect";
inline constexpr char TAUNT_EFFECT[] = "TauntEffect";
inline constexpr char POISON_EFFECT[] = "PoisonEffect";
inline constexpr char FREEZE_EFFECT[] = "FreezeEffect";
inline constexpr char CURSE_EFFECT[] = "CurseEffect";
inline constexpr char SHADOW_STATE_EFFECT[] = "ShadowStateEffect";
inline constexpr char DINO_GREEN_SNACK_EFFECT[] = "DinoGreenSnackEffect";
inline constexpr char DINO_RED_SNACK_EFFECT[] = "DinoRedSnackEffect";
inline constexpr char DINO_BLUE_SNACK_EFFECT[] = "DinoBlueSnackEffect";
inline constexpr char DINO_YELLOW_SNACK_EFFECT[] = "DinoYellowSnackEffect";
inline constexpr char POWER_UP_TIME_STOP_EFFECT[] = "PowerUpTimeStopEffect";
inline constexpr char POWER_UP_BOMB_EXPLOSION_EFFECT[] = "PowerUpBombExplosionEffect";
inline constexpr char ANGER[] = "Anger";

/// Started with the knock-back radius.
inline constexpr char REVIVE_WAVE_EFFECT[] = "ReviveWaveEffect";
/// Started with a list of positions.
inline constexpr char ARROWS_TO_TARGET_EFFECT[] = "ArrowsToTargetEffect";

// Started with 0, which means until they are stopped.
inline constexpr char SLOW[] = "Slow";
inline constexpr char CHAIN[] = "Chain";
inline constexpr char CHAIN_LIGHTNING[] = "ChainLightning";

// Keys of pooled templates.
inline constexpr char MINION_DEATH[] = "MinionDeathParticle";
inline constexpr char ENEMY_DEATH[] = "VFX_DemonDeathParticle";
inline constexpr char BOSS_DEATH[] = "VFX_BossDeathParticle";

/// The hex whose stats a curse reads.
inline constexpr char CURSE_MARK[] = "CurseMark";

}  // namespace EffectsKeys
}  // namespace Tarnwick
