/*
 * Builds the stats records of the hero, the minions and the enemies from their definitions. Each
 * constructor sets the identity first, then calls SetAttack and SetBody for the parts that all
 * units share, and then fills in or adjusts what is special to its kind. The constructors write
 * fields directly and raise no events. Later changes to the hero's observed values go through
 * setters, which store the value before they raise the event.
 */
#include "battle/model/stats/UnitStats.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// Lists the shared fields by name for the runtime's type information. PlayerStats and MinionStats
// name this type as their base, so they repeat a field only to list it as a property.
void AUnitStats::Describe(TypeBuilder<AUnitStats> type) {
    type.Base<AReactiveStats>().Base<IAttackStats>().Fields(
        FIELD(Id), FIELD(Name), FIELD(HealthBarPrefabAssetKey), FIELD(Element), FIELD(Health), FIELD(MovementSpeed),
        FIELD(Force), FIELD(KnockbackResistance), FIELD(AttackDuration), FIELD(AttackSpeed),
        FIELD(DynamicAttackMultiplier), FIELD(IsRanged), FIELD(Projectile), FIELD(AuraStats),
        FIELD(StatusesApplyOnAttack));
}

namespace {

/// The definitions of weapons, minions and enemies name these alike.
template <class TDefinition>
void SetAttack(AUnitStats& stats, const TDefinition& definition, const StatsFactories& factories) {
    // The hero passes the weapon here, a minion its own definition and an enemy its archetype, so
    // a field used below must exist in all three.
    stats.AttackRange = definition.AttackRange;
    // The square is stored beside the range and nothing keeps the two in step: a range of 3 goes
    // with 9, and whoever changes one must change the other.
    stats.AttackRangeSqr = definition.AttackRange * definition.AttackRange;
    stats.AttackTimings = definition.AttackTimings;
    stats.AttackDuration = definition.AttackDuration;
    // A duration of 0.5 seconds gives 2 attacks per second. The duration is a divisor here, so it
    // has to be greater than zero.
    stats.AttackSpeed = 1 / definition.AttackDuration;
    stats.IsRanged = definition.IsRanged;
    // This is the projectile before any evolution. The evolved ones are created by the hero's and
    // the minion's constructors, since enemies have none.
    stats.Projectile = ProjectileStats::Create(definition.Projectile, factories.Statuses, factories.Generators);
    stats.AuraStats = AuraStats::Create(definition.OptionalAura, factories.Statuses);
}

// Unlike SetAttack, this takes the hero's own definition and not the weapon's. For a minion or an
// enemy both helpers read the same object.
template <class TDefinition>
void SetBody(AUnitStats& stats, const TDefinition& definition, const StatsFactories& factories) {
    stats.MovementSpeed = definition.MovementSpeed;
    stats.Force = definition.Force;
    stats.KnockbackResistance = definition.KnockbackResistance;
    stats.StatusesApplyOnAttack = ConvertStatuses(definition.StatusesApplyOnAttack, factories.Statuses);
    // Reactions are converted last in this helper, and the hero's constructor removes some of them
    // afterwards.
    stats.ConvertReactionDefinitions(definition, factories.Reactions);
}

// Stores the value and then reports both. The exchange is an argument of the call, so it is
// complete before a handler runs: going from 100 to 80, a handler receives 100 and 80 and already
// reads 80 from the field. There is no test for equality, so setting the same value raises the
// event too.
template <class T>
void Change(T& field, T value, Event<T, T>& changed) {
    changed(std::exchange(field, value), value);
}

}  // namespace

// The members listed as PROPERTY are the ones that have a setter with an event. Health appears
// here again, although the base lists it as a plain field, because only the hero has SetHealth. A
// new member with a setter belongs in the same group.
void PlayerStats::Describe(TypeBuilder<PlayerStats> type) {
    type.Base<AUnitStats>().Fields(
        PROPERTY(Health), FIELD(PrefabAssetKey), FIELD(PlayerWeaponDefinitionId), FIELD(Weapon),
        FIELD(WeaponIconAssetKey), FIELD(WeaponFirstEvolutionIconAssetKey), FIELD(WeaponSecondEvolutionIconAssetKey),
        FIELD(WeaponPrefabAssetKey), FIELD(OffhandWeaponPrefabAssetKey), FIELD(WeaponSoundAddressable),
        FIELD(EvolvedWeaponPrefabAssetKey1), FIELD(EvolvedOffhandWeaponPrefabAssetKey1),
        FIELD(EvolvedWeaponPrefabAssetKey2), FIELD(EvolvedOffhandWeaponPrefabAssetKey2),
        FIELD(EvolvedWeaponSoundAddressable1), FIELD(EvolvedWeaponSoundAddressable2), FIELD(EvolvedProjectile1),
        FIELD(EvolvedProjectile2), FIELD(DisableProjectileTargeting), FIELD(EvoAuraStats1), FIELD(EvoAuraStats2),
        FIELD(InitialStats), FIELD(Attack), FIELD(NumberOfMeleeAttacks), FIELD(HasDoubleMeleeAttack), FIELD(NoAttack),
        FIELD(HasSpecialShootAttack), FIELD(BerserkOn), FIELD(CriticalChance), FIELD(CriticalMultiplier),
        FIELD(ProjectileUpgradeDefinition), FIELD(Evolution), FIELD(WeaponTree), FIELD(MaxActiveAbilities),
        FIELD(MaxPassiveAbilities), FIELD(OptionalVisualAttackDuration), FIELD(XpGainMultiplier),
        FIELD(HealthGainMultiplier), FIELD(GoldGainMultiplier), FIELD(BossDmg), FIELD(RegenPerMinute), PROPERTY(Armor),
        PROPERTY(MinionDamageMultiplier), PROPERTY(MinionHealthMultiplier), PROPERTY(EngagementRange),
        PROPERTY(InteractionRange), PROPERTY(HexAttackSpeedMultiplier), PROPERTY(HexDamageMultiplier),
        PROPERTY(MinionSpeedMultiplier), PROPERTY(ResurrectionDurationMultiplier), FIELD(GoldToAdd), FIELD(HexStats),
        FIELD(ReviveKnockBackRadius), FIELD(ReviveKnockBackForce), FIELD(ReviveStunRadius), FIELD(ReviveStunStatus),
        FIELD(ReviveInvulnerabilityStatus));
}

// The value is stored as given, with no lower or upper limit, so a caller has to keep it in range.
void PlayerStats::SetHealth(int32_t value) {
    Change(Health, value, OnHealthChanged);
}

void PlayerStats::SetArmor(float value) {
    Change(Armor, value, OnArmorChanged);
}

void PlayerStats::SetMinionDamageMultiplier(float value) {
    Change(MinionDamageMultiplier, value, OnMinionDamageMultiplierChanged);
}

void PlayerStats::SetMinionHealthMultiplier(float value) {
    Change(MinionHealthMultiplier, value, OnMinionHealthMultiplierChanged);
}

void PlayerStats::SetMinionSpeedMultiplier(float value) {
    Change(MinionSpeedMultiplier, value, OnMinionSpeedMultiplierChanged);
}

void PlayerStats::SetHexAttackSpeedMultiplier(float value) {
    Change(HexAttackSpeedMultiplier, value, OnHexAttackSpeedMultiplierChanged);
}

void PlayerStats::SetHexDamageMultiplier(float value) {
    Change(HexDamageMultiplier, value, OnHexDamageMultiplierChanged);
}

void PlayerStats::SetResurrectionDurationMultiplier(float value) {
    Change(ResurrectionDurationMultiplier, value, OnResurrectionDurationMultiplierChanged);
}

// The ranges do not use Change because their events carry the new value alone. The field is
// written first, so a handler that reads it back sees the new range.
void PlayerStats::SetEngagementRange(float value) {
    EngagementRange = value;
    OnEngagementRangeChanged(value);
}

void PlayerStats::SetInteractionRange(float value) {
    InteractionRange = value;
    OnInteractionRangeChanged(value);
}

// Four sources meet here: the definition gives the body and base multipliers, the weapon the
// attack and element, the skin the prefab, and the bonuses adjust the result. Their fractions are
// either added to a base multiplier or applied as a factor, and the two differ once the base is
// not 1.
PlayerStats::PlayerStats(const IPlayerDefinition& definition, const IPlayerWeaponDefinition& weapon,
                         const BattleBonuses& bonus, const ISkinDefinition& skin, const IActiveStage* activeStage,
                         const StatsFactories& factories) {
    Id = definition.Id;
    Name = definition.Name;
    HealthBarPrefabAssetKey = definition.HealthBarAsset;
    Health = definition.Health;
    Element = weapon.Element;
    // SetAttack and SetBody have to come before the adjustments below, which change what they
    // wrote.
    SetAttack(*this, weapon, factories);
    SetBody(*this, definition, factories);
    // Scales the speed that SetBody has just set: 5 with a bonus of 0.2 becomes 6.
    MovementSpeed *= bonus.MovementSpeedMultiplier + 1;
    // The hero's spawn and death belong to the director.
    ReactionsOnSpawn.clear();
    // The clearing has to follow SetBody, which converts the definition's reactions into these
    // lists. Reactions to other events stay.
    ReactionsOnDeath.clear();
    ReactionsOnDeathStart.clear();

    PrefabAssetKey = skin.PrefabAsset;
    PlayerWeaponDefinitionId = weapon.Id;
    Weapon = weapon.Animator;
    WeaponIconAssetKey = weapon.IconAsset;
    WeaponFirstEvolutionIconAssetKey = weapon.FirstEvolutionIconAsset;
    WeaponSecondEvolutionIconAssetKey = weapon.SecondEvolutionIconAsset;
    WeaponPrefabAssetKey = weapon.WeaponPrefabAsset;
    OffhandWeaponPrefabAssetKey = weapon.OffhandWeaponPrefabAsset;
    WeaponSoundAddressable = weapon.AttackSoundAddressable;
    EvolvedWeaponPrefabAssetKey1 = weapon.EvolvedWeaponPrefabAsset;
    EvolvedOffhandWeaponPrefabAssetKey1 = weapon.EvolvedOffhandWeaponPrefabAsset;
    EvolvedWeaponPrefabAssetKey2 = weapon.EvolvedWeaponPrefabAsset2;
    EvolvedOffhandWeaponPrefabAssetKey2 = weapon.EvolvedOffhandWeaponPrefabAsset2;
    EvolvedWeaponSoundAddressable1 = weapon.EvolvedAttackSoundAddressable;
    EvolvedWeaponSoundAddressable2 = weapon.EvolvedAttackSoundAddressable2;
    // Created up front for both evolutions, so a change of Evolution only changes which one
    // GetProjectileStats picks.
    EvolvedProjectile1 = ProjectileStats::Create(weapon.EvolvedProjectile, factories.Statuses, factories.Generators);
    EvolvedProjectile2 = ProjectileStats::Create(weapon.EvolvedProjectile2, factories.Statuses, factories.Generators);
    DisableProjectileTargeting = weapon.DisableProjectileTargeting;
    EvoAuraStats1 = Tarnwick::AuraStats::Create(weapon.OptionalEvoAura, factories.Statuses);
    EvoAuraStats2 = Tarnwick::AuraStats::Create(weapon.OptionalEvoAura2, factories.Statuses);
    // The saved values are only kept here. Health stays as the definition gives it even when
    // InitialHealth is present, so resuming takes a further step by whoever reads this.
    InitialStats = Tarnwick::InitialStats::From(activeStage);
    Attack = definition.AttackPower;
    HasDoubleMeleeAttack = weapon.HasDoubleMeleeAttack;
    NoAttack = weapon.NoAttack;
    CriticalChance = definition.CriticalChance;
    CriticalMultiplier = definition.CriticalMultiplier;
    ProjectileUpgradeDefinition = CopyOf(weapon.ProjectileUpgradeDefinition);
    // The weapon's tree stays a definition here; it is not turned into an AbilityTree.
    WeaponTree = weapon.WeaponTree.GetOrDefault();
    MaxActiveAbilities = definition.MaxActiveAbilities;
    MaxPassiveAbilities = definition.MaxPassiveAbilities;
    OptionalVisualAttackDuration = weapon.OptionalVisualAttackDuration;
    // The bonus is added, not multiplied: a base of 1.5 and a bonus of 0.2 give 1.7. Gold below
    // works the same way.
    XpGainMultiplier = definition.XpGainMultiplier + bonus.BonusXpMultiplier;
    HealthGainMultiplier = definition.HealthGainMultiplier;
    GoldGainMultiplier = definition.GoldGainMultiplier + bonus.BonusGoldMultiplier;
    BossDmg = bonus.BonusBossDmg;
    RegenPerMinute = bonus.RegenPerMinute;
    Armor = bonus.Armor;
    // Damage and health each have a bonus to add, while the minion speed multiplier further down
    // comes from the definition alone.
    MinionDamageMultiplier = definition.MinionDamageMultiplier + bonus.BonusMinionDmg;
    MinionHealthMultiplier = definition.MinionHealthMultiplier + bonus.BonusMinionHp;
    EngagementRange = definition.EngagementRange;
    // Here the bonus is a factor on a distance: a range of 4 with a bonus of 0.25 becomes 5.
    InteractionRange = definition.InteractionRange * (bonus.CollectionRadiusMultiplier + 1);
    // Despite its name the bonus is added to a speed, so a positive one raises the multiplier: 1
    // and 0.2 give 1.2.
    HexAttackSpeedMultiplier = definition.HexAttackSpeedMultiplier + bonus.HexCooldownMultiplier;
    HexDamageMultiplier = definition.HexDamageMultiplier + bonus.BonusHexDmg;
    MinionSpeedMultiplier = definition.MinionMovementSpeedMultiplier;
    // A bonus on speed shortens a duration, so it is applied as an inverse: a base of 1 with a
    // bonus of 0.25 gives 1 / 1.25, which is 0.8. No bonus leaves the base as it is.
    ResurrectionDurationMultiplier =
        definition.ResurrectionDurationMultiplier * (1 / (bonus.ResurrectionSpeedMultiplier + 1));
    ReviveKnockBackRadius = definition.ReviveKnockBackRadius;
    ReviveKnockBackForce = definition.ReviveKnockBackForce;
    ReviveStunRadius = definition.ReviveStunRadius;
    // Both revive statuses are built once with the record, not at each revive.
    ReviveStunStatus = factories.Statuses.Create(definition.ReviveStunStatus);
    ReviveInvulnerabilityStatus = factories.Statuses.Create(definition.ReviveInvulnerabilityStatus);
}

// AttackGetter is listed as a property although it has no setter, so its computed value appears
// beside the plain Attack field. MovementSpeed is repeated from the base because minions change it
// through a setter.
void MinionStats::Describe(TypeBuilder<MinionStats> type) {
    type.Base<AUnitStats>().Fields(
        PROPERTY(AttackGetter), PROPERTY(MovementSpeed), FIELD(FamilyId), FIELD(FamilyName), FIELD(PrefabAssetKey),
        FIELD(PrefabAssetKeyEvolved1), FIELD(PrefabAssetKeyEvolved2), FIELD(MinionIconAssetKey),
        FIELD(MinionIconAssetKeyEvolved), FIELD(MinionIconAssetKeyEvolved2), FIELD(MinionLogic), FIELD(MaxCount),
        FIELD(DeadBodyDuration), FIELD(PermanentDeath), FIELD(ResurrectionLength), FIELD(CriticalChance),
        FIELD(CriticalMultiplier), FIELD(ReturningMovementSpeed), FIELD(Attack), FIELD(AttackByPhysics),
        FIELD(ProjectileEvolved1), FIELD(ProjectileEvolved2), FIELD(DisableProjectileTargeting), FIELD(EvoAuraStats1),
        FIELD(EvoAuraStats2), FIELD(AggroRange), FIELD(AggroRangeSqr), FIELD(MaxDistanceFromOwner),
        FIELD(MaxDistanceFromOwnerSqr), FIELD(KeepDistanceFromOwner), FIELD(KeepDistanceFromOwnerSqr),
        FIELD(CantBeTargeted), FIELD(ResurrectsInPlace), FIELD(ResurrectsAtRandomDistance), FIELD(RespawnRange),
        FIELD(Unstoppable), FIELD(IgnorePlayerTargetingRange), FIELD(SpecialAction), FIELD(ProjectileUpgradeDefinition),
        FIELD(Evolution), FIELD(UnitEventActions));
}

// A minion's health and attack are not absolute numbers in its definition. They are multipliers on
// base values that the minion logic factory supplies, so that factory must be able to give them
// before a record is built.
MinionStats::MinionStats(const IMinionDefinition& definition, const StatsFactories& factories) {
    Id = definition.Id;
    Name = definition.Name;
    HealthBarPrefabAssetKey = definition.HealthBarAsset;
    // A multiplier of 1.5 on a base of 100 gives 150. The base is read once, so a later change of
    // it does not reach this record.
    Health = Numeric::ToInt(definition.HealthMultiplier * static_cast<float>(factories.MinionLogics.GetBaseHealth()));
    Element = definition.Element;
    SetAttack(*this, definition, factories);
    SetBody(*this, definition, factories);

    FamilyId = definition.Family;
    // An id of 0 means no family, and the name then stays empty. Any other id has to resolve,
    // because the result is dereferenced.
    if (FamilyId != 0) FamilyName = definition.Family.Get()->Name;
    PrefabAssetKey = definition.PrefabAsset;
    PrefabAssetKeyEvolved1 = definition.PrefabAssetEvolved;
    PrefabAssetKeyEvolved2 = definition.PrefabAssetEvolved2;
    MinionIconAssetKey = definition.MinionIcon;
    MinionIconAssetKeyEvolved = definition.MinionIconEvolved;
    MinionIconAssetKeyEvolved2 = definition.MinionIconEvolved2;
    MinionLogic = factories.MinionLogics.Create(definition.Logic);
    MaxCount = definition.MaxCount;
    DeadBodyDuration = definition.DeadBodyDuration;
    PermanentDeath = definition.PermanentDeath;
    ResurrectionLength = definition.ResurrectionLength;
    CriticalChance = definition.CriticalChance;
    CriticalMultiplier = definition.CriticalMultiplier;
    ReturningMovementSpeed = definition.ReturningMovementSpeed;
    // Scaled like the health: 0.5 on a base of 40 gives 20. DynamicAttackMultiplier is left out
    // here and applied in AttackGetter.
    Attack =
        Numeric::ToInt(definition.AttackPowerMultiplier * static_cast<float>(factories.MinionLogics.GetBaseAttack()));
    AttackByPhysics = definition.AttackByPhysics;
    ProjectileEvolved1 =
        ProjectileStats::Create(definition.ProjectileEvolved, factories.Statuses, factories.Generators);
    ProjectileEvolved2 =
        ProjectileStats::Create(definition.ProjectileEvolved2, factories.Statuses, factories.Generators);
    DisableProjectileTargeting = definition.DisableProjectileTargeting;
    EvoAuraStats1 = Tarnwick::AuraStats::Create(definition.OptionalAuraEvolved, factories.Statuses);
    EvoAuraStats2 = Tarnwick::AuraStats::Create(definition.OptionalAuraEvolved2, factories.Statuses);
    AggroRange = definition.AggroRange;
    // As with the attack range, each square is computed once from its distance, so the pair must
    // be changed together.
    AggroRangeSqr = AggroRange * AggroRange;
    MaxDistanceFromOwner = definition.MaxDistanceFromOwner;
    MaxDistanceFromOwnerSqr = MaxDistanceFromOwner * MaxDistanceFromOwner;
    KeepDistanceFromOwner = definition.KeepDistanceFromOwner;
    KeepDistanceFromOwnerSqr = KeepDistanceFromOwner * KeepDistanceFromOwner;
    CantBeTargeted = definition.CantBeTargeted;
    ResurrectsInPlace = definition.ResurrectsInPlace;
    ResurrectsAtRandomDistance = definition.ResurrectsAtRandomDistance;
    RespawnRange = definition.RespawnRange;
    Unstoppable = definition.Unstoppable;
    IgnorePlayerTargetingRange = definition.IgnorePlayerTargetingRange;
    SpecialAction = factories.SpecialActions.Create(definition.SpecialAction);
    ProjectileUpgradeDefinition = CopyOf(definition.ProjectileUpgradeDefinition);
}

// Computed anew on each call, so a change of DynamicAttackMultiplier counts at once and Attack
// keeps its base value: 20 with a multiplier of 1.5 gives 30.
int32_t MinionStats::AttackGetter() const {
    return Numeric::ToInt(DynamicAttackMultiplier * static_cast<float>(Attack));
}

// The event carries the family's name, not the minion's, and goes out even when the speed is the
// same. A minion without a family reports an empty name.
void MinionStats::SetMovementSpeed(float speed) {
    MovementSpeed = speed;
    OnSpeedChanged(FamilyName, speed);
}

// An enemy is described in two parts: the entry itself holds its identity, element, prefab and
// type, and the archetype holds its numbers and behaviour. Enemies that share an archetype differ
// only in the first part and in what the configuration adds by id.
EnemyStats::EnemyStats(const IEnemyDefinition& enemy, const IBattleConfiguration& configuration,
                       const StatsFactories& factories) {
    // The archetype is dereferenced without a test, so each enemy must refer to an existing one.
    const IEnemyArchetypeDefinition& definition = *enemy.Archetype.Get();
    Id = enemy.Id;
    Name = enemy.Name;
    HealthBarPrefabAssetKey = enemy.HealthBarAsset;
    Health = definition.Health;
    Element = enemy.Element;
    SetAttack(*this, definition, factories);
    // Unlike the hero, an enemy keeps its reactions to spawn and death.
    SetBody(*this, definition, factories);

    PrefabAssetKey = enemy.PrefabAsset;
    EnemyType = enemy.Type;
    AggroRange = definition.AggroRange;
    AttackPower = definition.AttackPower;
    // A larger number means more damage taken: a bounty entry of 0.5 gives a factor of 1.5. The
    // lookup uses the enemy's id, which has to be set by now.
    DamageResistance = 1 + configuration.BountyBonusDamage.GetOr(Id);
    AttackByPhysics = definition.AttacksByPhysics;
    AttackCooldown = definition.AttackCooldown;
    Drops = DropItemStats::SortedByChance(definition.DefaultDrops);
    // The global multipliers are worked in here, so whoever pays out the drops must not apply them
    // again. With 10 XP and a multiplier of 1.5 the enemy gives 15.
    DropXp = definition.DefaultDropXp * configuration.XpDropSettings.GlobalMultiplier;
    DropGoldMin = definition.DefaultDropGoldMin * configuration.GoldDropSettings.GlobalMultiplier;
    DropGoldMax = definition.DefaultDropGoldMax * configuration.GoldDropSettings.GlobalMultiplier;
    EnemyLogic = factories.EnemyLogics.Create(definition.Logic);
    SpecialAction = factories.SpecialActions.Create(definition.SpecialAction);
    TargetsPlayerOnly = definition.TargetsPlayerOnly;
    StopWhileAttacking = definition.StopWhileAttacking;
    Unstoppable = definition.Unstoppable;
    AbilityOnly = definition.AbilityOnly;
    // An override of 0 is respected, since only a missing value falls back to the configuration.
    DeadBodyDuration = definition.OverrideDeathTime.value_or(configuration.DyingTime);
    IgnoreRespawn = definition.IgnoreRespawn;
    SpawnOverrideDefinition = definition.SpawnOverride;
    // Decided by the type of the logic definition, so there is no separate setting for it: only
    // enemies with ghost logic get true.
    CanMoveOffNavmesh = Is<GhostEnemyLogicDefinition>(definition.Logic);
    DisableInitialThinkingCooldown = definition.DisableInitialThinkingCooldown;
}

}  // namespace Tarnwick
