// The numbers of each gear set, and of the power-ups, in one battle. They start from the global definition, bonuses
// change them during set-up, and the systems read them. Chances and bonuses are fractions unless named percent.
#pragma once

#include "battle/model/stats/WeaponStats.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct DinoSetConfiguration : Object {
    struct SnackDropConfiguration {
        bool DropEnabled = false;
        DinoSnackType SnackType{};
        float DropChance = 0;
        Ref<IDropDefinition> DropDefinition;
    };

    /// Throws for a snack that is neither red nor green.
    explicit DinoSetConfiguration(const DinoSetDefinition& definition);

    Ref<HealthRegenStatusDefinition> GreenHealthRegen;
    Ref<IStatusSource> GreenStatus;  // Made when the fight starts.
    OrderedMap<DropType, SnackDropConfiguration> SnackDrops;
    int32_t MaxDrops = 0;
    StatusList StatusesForAll;
    float GreenSnackBonusHealPercentage = 0;
    Selection<IAoeDefinition> FirebombDefinition;
    Ref<AoeStats> FireBomb;
    float FirebombBonusRange = 0;
    float FirebombDamageMultiplier = 0;  // Applied as 1 + this.
    float BonusFireDropChance = 0;       // For kills by the "Hexbolt" hex.
    StatusList GreenBonusStatuses;
};

struct LichLordSetConfiguration : Object {
    explicit LichLordSetConfiguration(const LichLordSetDefinition& definition);

    Ref<IMinionDefinition> LichGuardDefinition;
    Ref<CustomDropOnEntityReactionDefinition> BoneDrop;
    int32_t MaxMinions = 0;
    int32_t BonesPerMinion = 0;
    float BonesPerSecond = 0;
    std::optional<ShieldRegenerationSettings> ShieldSettings;  // One guard's share.
    int32_t BonusBoneDrop = 0;
    int32_t BonusBonesOnCritical = 0;
};

struct ShadowSetConfiguration : Object, ShadowSetDefinition {
    explicit ShadowSetConfiguration(const ShadowSetDefinition& definition) : ShadowSetDefinition(definition) {}

    float PointsPerSecond = 0;
    float BonusDamage = 0;
    Ref<IStatusSource> StatusSource;
    float BonusChanceOnDrop = 0;  // For cursed enemies.
    int32_t BonusDropAmount = 0;
    int32_t EssenceOnCritical = 0;
};

struct ShamanSetConfiguration : Object {
    explicit ShamanSetConfiguration(const ShamanSetDefinition& definition)
        : AuraDefinition(definition.AuraDefinition),
          PoolDefinition(definition.HexDefinition),
          PoisonerRange(definition.PoisonerRange) {}

    Selection<IAuraDefinition> AuraDefinition;
    bool AuraEnabled = false;
    Selection<IHexDefinition> PoolDefinition;
    bool HexEnabled = false;
    float BonusDamage = 0;
    StatusList CriticalStatus;
    float PoisonerRange = 0;
};

struct VampireSetConfiguration : Object {
    explicit VampireSetConfiguration(const VampireSetDefinition& definition)
        : RegenerationPercentPerSecond(definition.RegenPercentPerSecond),
          MaxStacks(definition.MaxStacks),
          DropDefinition(definition.DropDefinition) {}

    float DamageMultiplier = 1;
    float RegenerationPercentPerSecond = 0;
    int32_t MaxStacks = 0;
    int32_t BonusDropAmount = 0;
    float MovementSpeedMultiplier = 1;
    bool AllowCritical = false;
    int32_t SipsOnCritical = 0;
    int32_t BonusSips = 0;
    Ref<IStatusSource> CriticalChanceBonus;
    Ref<CustomDropOnEntityReactionDefinition> DropDefinition;
};

struct WinterSetConfiguration : Object {
    explicit WinterSetConfiguration(const WinterSetDefinition& definition) : SlowAmount(definition.SlowPercentAmount) {}

    Ref<Tarnwick::AuraStats> AuraStats;
    Ref<AoeStats> Aoe;
    Ref<IStatusSource> SlowStatusOnFrostBite;  // Made when the fight starts.
    StatusList FrostBiteCriticalSource;
    float BlizzardAuraBonusRange = 0;
    float SlowAmount = 0;  // Percent.
    float BonusFrostBombRange = 0;
    std::optional<ShieldRegenerationSettings> ShieldSettings;
};

struct PowerUpsConfiguration : Object {
    struct PowerUpDropConfiguration {
        bool DropEnabled = true;
        Tarnwick::PowerUpType PowerUpType{};
        float DropThreshold = 0;
        Ref<IDropDefinition> DropDefinition;
    };

    explicit PowerUpsConfiguration(const PowerUpsDefinition& definition);

    Ref<IStatusDefinition> InvulnerabilityShield;
    Ref<IStatusDefinition> StunStatus;
    Ref<IStatusDefinition> ChainStatus;
    float BombBossDamagePercentage = 0;  // A fraction of the boss's maximum health.
    float TimeStopRadius = 0;
    float DropValuePerEnemy = 0;
    OrderedMap<DropType, PowerUpDropConfiguration> PowerUpDrops;
};

}  // namespace Tarnwick
