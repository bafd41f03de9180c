// The settings of the timed effects that a unit can carry. Each is owned by the definition that applies it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class Side { Player = 1, Enemy = 2 };
ENUM_NAMES(Side, Player, Enemy);

struct AStatusDefinition : SerializableObject {
    float Duration = 0;  // Seconds.
    /// The text key of the kind's name.
    virtual std::string DisplayName() const = 0;

    static void Describe(TypeBuilder<AStatusDefinition> type);
};

/// The carrier sends `ChainStatus` to the nearest units every `AttackTiming` seconds.
struct ChainStatusDefinition : AStatusDefinition {
    Ref<IStatusDefinition> ChainStatus;
    float AttackTiming = 0;
    int32_t TargetCount = 0;
    float Range = 0;
    uint8_t BounceCount = 0;
    Side TargetingSide{};
    float ChainExclusionTime = 0;  // Seconds for which a unit that was reached is passed over.

    std::string DisplayName() const override { return "Battle/Status/Chain"; }

    static void Describe(TypeBuilder<ChainStatusDefinition> type);
};

struct ChainLightningStatusDefinition : AStatusDefinition {
    float Range = 0;
    float DamageMultiplier = 0;
    Side TargetingSide{};
    float ChainExclusionTime = 0;

    std::string DisplayName() const override { return "Battle/Status/ChainLightning"; }

    static void Describe(TypeBuilder<ChainLightningStatusDefinition> type);
};

/// The critical chance becomes (chance + added percent / 100) * (1 + multiplied bonus).
struct CriticalBonusStatusDefinition : AStatusDefinition {
    float CriticalToAddBonusChancePercent = 0;
    float CriticalToMultBonusChance = 0;
    bool IncreaseAll = false;  // On the hero, it serves the whole side.

    std::string DisplayName() const override { return "Battle/Status/BonusCritical"; }

    static void Describe(TypeBuilder<CriticalBonusStatusDefinition> type);
};

struct CurseStatusDefinition : AStatusDefinition {
    std::string EffectName;
    bool TargetingIgnoresCurseComponent = false;
    int64_t Type = 0;  // The mark's evolution, 0 to 2.

    std::string DisplayName() const override { return "Battle/Status/Curse"; }

    static void Describe(TypeBuilder<CurseStatusDefinition> type);
};

/// Takes a share of the maximum health every cycle.
struct DecayStatusDefinition : AStatusDefinition {
    bool Unlimited = false;
    bool PercentFromDefaultStats = false;
    float PercentDamage = 0;
    float CycleDuration = 0;

    std::string DisplayName() const override { return "Battle/Status/Decay"; }

    static void Describe(TypeBuilder<DecayStatusDefinition> type);
};

/// Multiplies the speed every `Tick` seconds.
struct GradualSpeedupStatusDefinition : AStatusDefinition {
    float SpeedupMultiplier = 0;
    std::optional<float> SpeedupMultiplierCap;
    float Tick = 0;

    std::string DisplayName() const override { return "Battle/Status/GradualSpeedup"; }

    static void Describe(TypeBuilder<GradualSpeedupStatusDefinition> type);
};

struct HealthRegenStatusDefinition : AStatusDefinition {
    std::string Source;  // The key of its entry among a unit's regenerations.
    float PercentsPerTick = 0;

    std::string DisplayName() const override { return "Battle/Status/HPRegeneration"; }

    static void Describe(TypeBuilder<HealthRegenStatusDefinition> type);
};

struct InvulnerabilityStatusDefinition : AStatusDefinition {
    std::string DisplayName() const override { return "Battle/Status/Invulnerability"; }
};

struct OverhealStatusDefinition : AStatusDefinition {
    float PercentOfMaxHealthToAdd = 0;
    int64_t StaticHealthToAdd = 0;

    std::string DisplayName() const override { return "Battle/Status/Overheal"; }

    static void Describe(TypeBuilder<OverhealStatusDefinition> type);
};

struct PoisonStatusDefinition : AStatusDefinition {
    std::string DisplayName() const override { return "Battle/Status/Poison"; }
};

struct ShieldStatusDefinition : AStatusDefinition {
    float PercentOfMaxHealthToAdd = 0;
    int32_t StaticAmount = 0;

    std::string DisplayName() const override { return "Battle/Status/Shield"; }

    static void Describe(TypeBuilder<ShieldStatusDefinition> type);
};

struct SlowStatusDefinition : AStatusDefinition {
    float Amount = 0;  // Percent.

    std::string DisplayName() const override { return "Battle/Status/Slow"; }

    static void Describe(TypeBuilder<SlowStatusDefinition> type);
};

struct StunStatusDefinition : AStatusDefinition {
    std::string EffectName;

    std::string DisplayName() const override { return "Battle/Status/Stun"; }

    static void Describe(TypeBuilder<StunStatusDefinition> type);
};

/// A countdown to death.
struct TerminalDeathDefinition : AStatusDefinition {
    std::string ProgressbarPrefab;

    std::string DisplayName() const override { return "Battle/Status/TerminalDeath"; }

    static void Describe(TypeBuilder<TerminalDeathDefinition> type);
};

/// Takes effect only in a battle with the Winter set.
struct FrostBiteStatusDefinition : AStatusDefinition {
    std::string DisplayName() const override { return "Gear/Status/FrostBite"; }
};

void RegisterStatusDefinitions();

}  // namespace Tarnwick
