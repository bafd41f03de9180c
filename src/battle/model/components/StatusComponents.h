// The timed effects on a unit. The status system counts down every type that is registered with it.
#pragma once

#include <cstdint>

#include "battle/model/Fwd.h"
#include "ecs/Entity.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "runtime/Object.h"

namespace Tarnwick {

struct IStatusComponent {
    /// Called when the status expires, but not when it is taken away.
    std::function<void(Entity)> RemoveAction;
    float TimeLeft = 0;
};

struct StunComponent : IStatusComponent {};

struct SlowComponent : IStatusComponent {
    float SlowAmount = 0;  // Percent.

    /// The factor on speed; never 0, so that it can be divided out again.
    float Coefficient() const { return SlowAmount < 100 ? (100 - SlowAmount) / 100 : 0.01f; }
};

struct OverhealComponent : IStatusComponent {
    int32_t HealthAdded = 0;
    int32_t StartingHealth = 0;
};

struct ShieldComponent : IStatusComponent {
    int32_t MaxShield = 0;
    int32_t Shield = 0;
};

struct PoisonComponent : IStatusComponent {
    float NextTickTime = 0;
    int32_t Power = 0;  // Damage per tick.
};

struct DecayComponent : IStatusComponent {
    float CycleDuration = 0;
    float NextTick = 0;
    bool Unlimited = false;
    float PercentDamage = 0;
};

struct GradualSpeedupComponent : IStatusComponent {
    float SpeedupMutliplier = 0;
    float SpeedupMultiplierCap = 0;
    float TimeToNextTick = 0;
    float Tick = 0;
    float CurrentValue = 0;
};

struct InvulnerabilityStatusComponent : IStatusComponent {};

struct TerminalDeathComponent : IStatusComponent {
    float TotalDuration = 0;
};

/// What a chain hands on from unit to unit.
struct AChainStatusComponent : IStatusComponent {
    float Range = 0;
    Ref<IStatusDefinition> ChainStatus;
    /// The source of ChainStatus, built with the status that put this one on, so that a link makes none; none where
    /// the component was made without one.
    Ref<IStatusSource> ChainSource;
    float ChainExclusionTime = 0;
    int32_t Damage = 0;
    float Force = 0;
    EntityElement Element{};
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    int64_t StatisticOwnerDefinitionId = 0;
    AbilityType StatisticAbilityType = AbilityType::None;
};

struct ChainComponent : AChainStatusComponent {
    float NextAttack = 0;
    float AttackTiming = 0;
    uint8_t BounceCount = 0;
    int32_t TargetCount = 0;
    int32_t TargetingSide = 0;
};

struct ChainLightningComponent : AChainStatusComponent {
    float DamageMultiplier = 0;
    int32_t Side = 0;
    uint8_t BounceLeft = 0;
};

/// On a unit that a chain has just hit.
struct ChainLightningExclusionComponent : IStatusComponent {};

struct CurseComponent : IStatusComponent {
    int64_t statisticOwnerDefinitionId = 0;
    AbilityType statisticAbilityType = AbilityType::None;
    float Duration = 0;
    Ref<IUnitEventReaction> ReactionOnDeath;
};

struct CriticalBonusStatusComponent : IStatusComponent {
    float BonusAdd = 0;
    float BonusMult = 0;
    bool ApplyAll = false;
};

struct FrostBiteComponent : IStatusComponent {};

struct ShadowStatusComponent : IStatusComponent {};

struct BloodedStatusComponent : IStatusComponent {
    void Combine(const BloodedStatusComponent& addition) { TimeLeft = std::max(TimeLeft, addition.TimeLeft); }
};

}  // namespace Tarnwick
