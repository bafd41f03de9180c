// The stats of the hero and of each kind of minion and enemy. One record serves every unit of its kind; the stats cache
// owns them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/UnitReactions.h"
#include "battle/model/stats/BattleBonuses.h"
#include "battle/model/stats/LootStats.h"
#include "battle/model/stats/WeaponStats.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "runtime/Event.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// The factories with which a unit's record converts its definition.
struct StatsFactories {
    // The members are references, so a factory has to be given for each, and each must live at
    // least as long as this struct is in use. Building a unit needs this one for auras,
    // projectiles and the statuses put on by attacks.
    IStatusFactory& Statuses;
    // Used in SetBody for all three kinds of unit.
    IUnitEventReactionFactory& Reactions;
    // Needed only when projectiles are created.
    IProjectileGeneratorFactory& Generators;
    // Minions and enemies have special actions; the hero's constructor does not use this.
    IUnitSpecialActionFactory& SpecialActions;
    // Besides creating the logic, it supplies the base health and attack that a minion's
    // multipliers scale.
    IMinionLogicFactory& MinionLogics;
    IEnemyLogicFactory& EnemyLogics;
};

/// What the three kinds of unit have in common.
struct AUnitStats : AReactiveStats, IAttackStats {
    // For an enemy this is its own id and not that of its archetype.
    int64_t Id = 0;
    std::string Name;
    std::string HealthBarPrefabAssetKey;  // Empty means no bar.
    // The hero takes it from the weapon, so another weapon can mean another element.
    EntityElement Element{};
    int32_t Health = 0;
    // For the hero the movement bonus is already included. For a minion, change it through
    // SetMovementSpeed, since a direct write raises no event.
    float MovementSpeed = 0;
    float Force = 0;
    float KnockbackResistance = 0;
    // In seconds, as the inverse relation to AttackSpeed shows.
    float AttackDuration = 0;
    float AttackSpeed = 0;  // Attacks per second; it does not follow later changes of the duration.
    // Starts at 1, which leaves the attack unchanged. It is kept apart from the attack value so
    // that it can change without losing the base.
    float DynamicAttackMultiplier = 1;
    bool IsRanged = false;
    // The projectile before evolution. For the hero and minions, GetProjectileStats gives the one
    // in use.
    Ref<ProjectileStats> Projectile;
    // Also the form before evolution; GetAuraStats picks the current one.
    Ref<Tarnwick::AuraStats> AuraStats;
    StatusList StatusesApplyOnAttack{};

    static void Describe(TypeBuilder<AUnitStats> type);
};

/// Change a value that has a setter through it: its event reaches the minions, hexes and entities that depend on it.
struct PlayerStats : AUnitStats {
    // The active stage may be null, which means a fresh run. The other arguments are references
    // and must be present.
    PlayerStats(const IPlayerDefinition& definition, const IPlayerWeaponDefinition& weapon, const BattleBonuses& bonus,
                const ISkinDefinition& skin, const IActiveStage* activeStage, const StatsFactories& factories);

    // Of the weapon's current evolution.
    const std::string& GetEvolvedWeaponPrefabAssetKey() const {
        // The choice is made from Evolution at each call, so ask again after an evolution instead
        // of keeping an earlier result.
        return ByEvolution(Evolution, WeaponPrefabAssetKey, EvolvedWeaponPrefabAssetKey1, EvolvedWeaponPrefabAssetKey2);
    }
    const std::string& GetEvolvedOffhandWeaponPrefabAssetKey() const {
        return ByEvolution(Evolution, OffhandWeaponPrefabAssetKey, EvolvedOffhandWeaponPrefabAssetKey1,
                           EvolvedOffhandWeaponPrefabAssetKey2);
    }
    const std::string& GetAttackSoundAddressable() const {
        return ByEvolution(Evolution, WeaponSoundAddressable, EvolvedWeaponSoundAddressable1,
                           EvolvedWeaponSoundAddressable2);
    }
    const Ref<ProjectileStats>& GetProjectileStats() const {
        return ByEvolution(Evolution, Projectile, EvolvedProjectile1, EvolvedProjectile2);
    }
    // Returns the reference by value, unlike the getters above.
    Ref<Tarnwick::AuraStats> GetAuraStats() const {
        return ByEvolution(Evolution, AuraStats, EvoAuraStats1, EvoAuraStats2);
    }

    // Sets the value in the record and tells the listeners, with no check of the range or of
    // equality.
    void SetHealth(int32_t value);
    void SetArmor(float value);
    void SetMinionDamageMultiplier(float value);
    void SetMinionHealthMultiplier(float value);
    void SetMinionSpeedMultiplier(float value);
    void SetHexAttackSpeedMultiplier(float value);
    void SetHexDamageMultiplier(float value);
    void SetResurrectionDurationMultiplier(float value);
    // The two ranges announce only their new value, so a listener that needs the old one has to
    // remember it.
    void SetEngagementRange(float value);
    void SetInteractionRange(float value);

    // Raised on every set, with the old value and the new; the two ranges with the new alone.
    Event<int32_t, int32_t> OnHealthChanged;
    Event<float, float> OnArmorChanged;
    Event<float, float> OnMinionDamageMultiplierChanged;
    Event<float, float> OnMinionHealthMultiplierChanged;
    Event<float, float> OnMinionSpeedMultiplierChanged;
    Event<float, float> OnHexAttackSpeedMultiplierChanged;
    Event<float, float> OnHexDamageMultiplierChanged;
    Event<float, float> OnResurrectionDurationMultiplierChanged;
    // A handler for a range takes one argument where the others take two.
    Event<float> OnEngagementRangeChanged;
    Event<float> OnInteractionRangeChanged;

    std::string PrefabAssetKey;
    int64_t PlayerWeaponDefinitionId = 0;
    WeaponType Weapon{};
    std::string WeaponIconAssetKey;
    std::string WeaponFirstEvolutionIconAssetKey;
    std::string WeaponSecondEvolutionIconAssetKey;
    std::string WeaponPrefabAssetKey;
    std::string OffhandWeaponPrefabAssetKey;
    std::string WeaponSoundAddressable;
    std::string EvolvedWeaponPrefabAssetKey1;
    std::string EvolvedOffhandWeaponPrefabAssetKey1;
    std::string EvolvedWeaponPrefabAssetKey2;
    std::string EvolvedOffhandWeaponPrefabAssetKey2;
    std::string EvolvedWeaponSoundAddressable1;
    std::string EvolvedWeaponSoundAddressable2;
    Ref<ProjectileStats> EvolvedProjectile1;
    Ref<ProjectileStats> EvolvedProjectile2;
    bool DisableProjectileTargeting = false;
    Ref<Tarnwick::AuraStats> EvoAuraStats1;
    Ref<Tarnwick::AuraStats> EvoAuraStats2;
    // The values of the saved run as they were read at construction. Setting them here changes
    // none of the live values in this record.
    Tarnwick::InitialStats InitialStats{};
    int32_t Attack = 0;
    // The constructor leaves this at one.
    int32_t NumberOfMeleeAttacks = 1;
    bool HasDoubleMeleeAttack = false;
    bool NoAttack = false;
    // The constructor does not set this from the weapon, so it starts as false, and so does
    // BerserkOn.
    bool HasSpecialShootAttack = false;
    bool BerserkOn = false;
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition;
    // Steers the getters for the prefabs, sound, projectile and aura. It has no setter, so a
    // change raises no event and shows only when a getter is called again.
    EvolutionType Evolution{};
    Ref<IAbilityTreeDefinition> WeaponTree;
    int32_t MaxActiveAbilities = 0;
    int32_t MaxPassiveAbilities = 0;
    float OptionalVisualAttackDuration = 0;
    // The definition's value plus the bonus, so it is the complete factor and the bonus must not
    // be added again.
    float XpGainMultiplier = 0;
    float HealthGainMultiplier = 0;
    float GoldGainMultiplier = 0;
    float BossDmg = 0;  // A fraction.
    float RegenPerMinute = 0;
    float Armor = 0;
    float MinionDamageMultiplier = 0;
    float MinionHealthMultiplier = 0;
    float EngagementRange = 0;
    // Already widened by the collection radius bonus.
    float InteractionRange = 0;
    // Higher means faster, although the bonus that goes into it is named for the cooldown.
    float HexAttackSpeedMultiplier = 0;
    float HexDamageMultiplier = 0;
    float MinionSpeedMultiplier = 0;
    // A factor on a duration, so below 1 means a quicker return: 0.8 turns 10 seconds into 8.
    float ResurrectionDurationMultiplier = 0;
    int32_t GoldToAdd = 0;                          // Waiting to be credited.
    // Empty when the record is built.
    std::vector<Ref<Tarnwick::HexStats>> HexStats;  // The unlocked hexes.
    float ReviveKnockBackRadius = 0;
    float ReviveKnockBackForce = 0;
    float ReviveStunRadius = 0;
    Ref<IStatusSource> ReviveStunStatus;
    Ref<IStatusSource> ReviveInvulnerabilityStatus;

    static void Describe(TypeBuilder<PlayerStats> type);
};

// The record of one kind of minion. Its evolution lives here, so changing it applies to all
// minions that share the record, and the getters below then give the evolved parts.
struct MinionStats : AUnitStats {
    MinionStats(const IMinionDefinition& definition, const StatsFactories& factories);

    /// The attack that its hits carry.
    int32_t AttackGetter() const;
    // Of the current evolution.
    const Ref<ProjectileStats>& GetProjectileStats() const {
        return ByEvolution(Evolution, Projectile, ProjectileEvolved1, ProjectileEvolved2);
    }
    const std::string& GetPrefabAssetKey() const {
        return ByEvolution(Evolution, PrefabAssetKey, PrefabAssetKeyEvolved1, PrefabAssetKeyEvolved2);
    }
    Ref<Tarnwick::AuraStats> GetAuraStats() const {
        return ByEvolution(Evolution, AuraStats, EvoAuraStats1, EvoAuraStats2);
    }

    // Tells listeners by family, so a listener has to compare the name with its own.
    void SetMovementSpeed(float speed);
    /// The family's name and the new speed.
    Event<std::string, float> OnSpeedChanged;

    // Zero means that the minion has no family, and FamilyName is then empty.
    int64_t FamilyId = 0;
    std::string FamilyName;
    std::string PrefabAssetKey;
    std::string PrefabAssetKeyEvolved1;
    std::string PrefabAssetKeyEvolved2;
    std::string MinionIconAssetKey;
    std::string MinionIconAssetKeyEvolved;
    std::string MinionIconAssetKeyEvolved2;
    Ref<IMinionLogic> MinionLogic;
    int32_t MaxCount = 0;
    float DeadBodyDuration = 0;
    bool PermanentDeath = false;
    float ResurrectionLength = 0;
    float CriticalChance = 0;
    float CriticalMultiplier = 0;
    float ReturningMovementSpeed = 0;
    // The base attack, already scaled from the factory's value. Hits should use AttackGetter,
    // which adds the dynamic multiplier.
    int32_t Attack = 0;
    bool AttackByPhysics = false;
    Ref<ProjectileStats> ProjectileEvolved1;
    Ref<ProjectileStats> ProjectileEvolved2;
    bool DisableProjectileTargeting = false;
    Ref<Tarnwick::AuraStats> EvoAuraStats1;
    Ref<Tarnwick::AuraStats> EvoAuraStats2;
    float AggroRange = 0;
    // The square of the range above, for comparison with squared distances: 6 goes with 36. The
    // two pairs below follow the same rule.
    float AggroRangeSqr = 0;
    float MaxDistanceFromOwner = 0;
    float MaxDistanceFromOwnerSqr = 0;
    float KeepDistanceFromOwner = 0;
    float KeepDistanceFromOwnerSqr = 0;
    bool CantBeTargeted = false;
    bool ResurrectsInPlace = false;
    bool ResurrectsAtRandomDistance = false;
    float RespawnRange = 0;
    bool Unstoppable = false;
    bool IgnorePlayerTargetingRange = false;
    Ref<IUnitSpecialAction> SpecialAction;
    Ref<Tarnwick::ProjectileUpgradeDefinition> ProjectileUpgradeDefinition;
    // Selects among the base and evolved projectile, prefab and aura. The icons have no such
    // getter, so their reader has to choose.
    EvolutionType Evolution{};
    OrderedMap<ReactionEvent, Ref<IUnitEventReaction>> UnitEventActions;  // Nothing in a battle fills it.

    static void Describe(TypeBuilder<MinionStats> type);
};

/// Each entity has its own scaling of attack and health.
struct EnemyStats : AUnitStats {
    // Besides the definition it needs the battle's configuration, for the bounty, the drop
    // multipliers and the default dying time.
    EnemyStats(const IEnemyDefinition& enemy, const IBattleConfiguration& configuration,
               const StatsFactories& factories);

    std::string PrefabAssetKey;
    EnemyType EnemyType{};
    // There is no stored square here, unlike in MinionStats.
    float AggroRange = 0;
    int32_t AttackPower = 0;
    float DamageResistance = 0;  // A factor on the damage that it takes.
    bool AttackByPhysics = false;
    float AttackCooldown = 0;
    // Sorted by rising chance; keep that order when adding a drop.
    std::vector<DropItemStats> Drops;
    // The global multiplier is already included, as it is in both gold limits.
    float DropXp = 0;
    float DropGoldMin = 0;
    float DropGoldMax = 0;
    Ref<IEnemyLogic> EnemyLogic;
    Ref<IUnitSpecialAction> SpecialAction;
    bool TargetsPlayerOnly = false;
    bool StopWhileAttacking = false;
    bool Unstoppable = false;
    bool AbilityOnly = false;
    // The archetype's own time if it has one, else the configuration's general dying time.
    float DeadBodyDuration = 0;
    bool IgnoreRespawn = false;
    // Empty when the archetype overrides nothing.
    std::optional<Tarnwick::SpawnOverrideDefinition> SpawnOverrideDefinition;
    // Derived from the type of the logic, not configured by itself.
    bool CanMoveOffNavmesh = false;
    bool DisableInitialThinkingCooldown = false;
};

}  // namespace Tarnwick
