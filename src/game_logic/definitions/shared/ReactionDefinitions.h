// What a unit does when an event happens to it. The source is the unit whose list runs; the other is the event's second
// party.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The kinds of event that can have reactions. ReactionsOn has one case for each, so a new value
// needs a list, a field in Describe, a case there and an entry in the names below.
enum class ReactionEvent {
    OnSpawn,
    OnAttack,
    OnHit,
    OnBeingHit,
    OnDealingDamage,
    OnReceivingDamage,
    OnDeath,
    OnKill,
    OnAttackSequence,
    OnDeathStarted,
    OnAuraHit,
    OnFirstAuraHit
};
// Has to name the same enumerators as the enum above.
ENUM_NAMES(ReactionEvent, OnSpawn, OnAttack, OnHit, OnBeingHit, OnDealingDamage, OnReceivingDamage, OnDeath, OnKill,
           OnAttackSequence, OnDeathStarted, OnAuraHit, OnFirstAuraHit);

// Player comes first, so a value-initialised selector means Player and not Any.
enum class AuthorSelector { Player, Minion, PlayerSide, EnemySide, Any };
ENUM_NAMES(AuthorSelector, Player, Minion, PlayerSide, EnemySide, Any);

// Source and Other are relative to the unit whose list runs, while Player is not. Source is the
// value-initialised default.
enum class EntitySelector { Source, Other, Both, Player };
ENUM_NAMES(EntitySelector, Source, Other, Both, Player);

struct AUnitEventReactionDefinition : SerializableObject {
    // Declared on the base, so any kind of reaction can carry a tag.
    std::string OptionalTag;  // By which it can be forgotten again.

    static void Describe(TypeBuilder<AUnitEventReactionDefinition> type);
};

using ReactionDefinitionList = std::vector<Ref<IUnitEventReactionDefinition>>;

/// One list for each event, shared by the definitions of the hero, the minions and the enemies.
struct UnitReactionDefinitions {
    // The order of reactions within a list is kept, as it is a vector.
    ReactionDefinitionList ReactionsOnSpawn{};
    ReactionDefinitionList ReactionsOnAttack{};
    ReactionDefinitionList ReactionsOnHit{};
    ReactionDefinitionList ReactionsOnBeingHit{};
    ReactionDefinitionList ReactionsOnDealingDamage{};
    // Read for ReactionEvent::OnReceivingDamage, despite the different ending.
    ReactionDefinitionList ReactionsOnReceivingDamaged{};
    ReactionDefinitionList ReactionsOnDeath{};
    // Read for ReactionEvent::OnDeathStarted. It is separate from ReactionsOnDeath above.
    ReactionDefinitionList ReactionsOnDeathStart{};
    ReactionDefinitionList ReactionsOnKill{};
    ReactionDefinitionList ReactionsOnAttackSequence{};
    ReactionDefinitionList ReactionsOnAuraHit{};
    ReactionDefinitionList ReactionsOnFirstAuraHit{};

    // Returns a reference into this object, so do not keep it after the definitions are gone.
    // Throws ArgumentOutOfRangeException for a value outside the enum.
    const ReactionDefinitionList& ReactionsOn(ReactionEvent event) const;

    static void Describe(TypeBuilder<UnitReactionDefinitions> type);
};

/// Starts or ends the source's trail of areas.
struct AoePathReactionDefinition : AUnitEventReactionDefinition {
    bool TurnOn = true;
    // Held by value, so it exists even when TurnOn is false, and the complete AoePathDefinition
    // must be visible here.
    AoePathDefinition AoePath{};

    static void Describe(TypeBuilder<AoePathReactionDefinition> type);
};

// Has the same fields as ApplyStatusToSourceDefinition. The two share no closer base than the
// common one, so a change to one has to be repeated in the other.
struct ApplyStatusToOtherDefinition : AUnitEventReactionDefinition {
    Ref<IStatusDefinition> Status;
    // In percent, so 25 is one in four. The same default is given in Describe.
    float ChancePercents = 100;

    static void Describe(TypeBuilder<ApplyStatusToOtherDefinition> type);
};

struct ApplyStatusToSourceDefinition : AUnitEventReactionDefinition {
    Ref<IStatusDefinition> Status;
    float ChancePercents = 100;

    static void Describe(TypeBuilder<ApplyStatusToSourceDefinition> type);
};

struct ChannelHealToOwnerReactionDefinition : AUnitEventReactionDefinition {
    // Starts at 0, not at 100 as in the status reactions, so a chance has to be given.
    float ChancePercents = 0;
    float HealthPercents = 0;

    static void Describe(TypeBuilder<ChannelHealToOwnerReactionDefinition> type);
};

struct CurseMarkExplosionOnSourceDefinition : AUnitEventReactionDefinition {
    Selection<IAoeDefinition> AoeDefinition;

    static void Describe(TypeBuilder<CurseMarkExplosionOnSourceDefinition> type);
};

// One candidate of a drop pool. It is not a reaction: it has no tag and no discriminator, and it
// is stored by value in the pool.
struct CustomDropPoolItem {
    float DropChancePercents = 0;
    Selection<IDropDefinition> Drop;
    // Starts at 0, while the single drop of the reaction below starts at 1.
    int32_t DropValue = 0;

    static void Describe(TypeBuilder<CustomDropPoolItem> type);
};

/// Drops the first candidate whose roll succeeds: the obsolete single drop, then the pool.
struct CustomDropOnEntityReactionDefinition : AUnitEventReactionDefinition {
    using DropPoolItem = CustomDropPoolItem;

    // Value-initialised to Source.
    EntitySelector Entity{};
    // Order matters, because the first success ends the search and at most one candidate drops.
    // With no single drop and two items at 50 percent each, rolled separately, the second falls in
    // 0.5 * 0.5 = 25 percent of cases.
    std::vector<CustomDropPoolItem> Pool;
    // This and the next two fields form the obsolete single drop, which is tried before any item
    // of the pool.
    float DropChancePercents = 0;
    Selection<IDropDefinition> Drop;
    int32_t DropValue = 1;

    static void Describe(TypeBuilder<CustomDropOnEntityReactionDefinition> type);
};

/// Drops on the source, when the other party matches `Side`.
struct CustomDropFromEntityReactionDefinition : CustomDropOnEntityReactionDefinition {
    // Starts as Player, so matching everyone requires an explicit Any.
    AuthorSelector Side{};

    static void Describe(TypeBuilder<CustomDropFromEntityReactionDefinition> type);
};

/// Obsolete and without effect: use ExplosionOnSourceDefinition.
struct ExplosionOnDeathDefinition : AUnitEventReactionDefinition {
    // These values are loaded but change nothing in play.
    float Radius = 0;
    int32_t Attack = 0;
    float Force = 0;

    static void Describe(TypeBuilder<ExplosionOnDeathDefinition> type);
};

// Takes its area from a definition, where the obsolete type above carries its own radius, attack
// and force.
struct ExplosionOnSourceDefinition : AUnitEventReactionDefinition {
    Selection<IAoeDefinition> AoeDefinition;

    static void Describe(TypeBuilder<ExplosionOnSourceDefinition> type);
};

struct HealSourceReactionDefinition : AUnitEventReactionDefinition {
    float ChancePercents = 0;
    float HealthPercents = 0;

    static void Describe(TypeBuilder<HealSourceReactionDefinition> type);
};

/// Drops the event.
struct InterruptionReactionDefinition : AUnitEventReactionDefinition {};

struct LeapOnSourceReactionDefinition : AUnitEventReactionDefinition {
    float DistanceFromTarget = 0;

    static void Describe(TypeBuilder<LeapOnSourceReactionDefinition> type);
};

/// Obsolete: use MultiplyValueReactionDefinition.
struct ModifyDamageReactionDefinition : AUnitEventReactionDefinition {
    // Neutral at 1, like the Multiplier of the type that replaces it.
    float DamageMultiplier = 1;

    static void Describe(TypeBuilder<ModifyDamageReactionDefinition> type);
};

struct MultiplyValueReactionDefinition : AUnitEventReactionDefinition {
    // 1 leaves the value as it was, 0.5 halves it and 2 doubles it.
    float Multiplier = 1;

    static void Describe(TypeBuilder<MultiplyValueReactionDefinition> type);
};

struct PlayVisualComponentVFXDefinition : AUnitEventReactionDefinition {
    std::string VisualComponentVFXKey;
    float Radius = 0;
    float Duration = 0;

    static void Describe(TypeBuilder<PlayVisualComponentVFXDefinition> type);
};

/// Hurts the source and drops the event.
struct SelfHarmOnSourceDefinition : AUnitEventReactionDefinition {
    // For example, 0.25 with a maximum health of 200 stands for 50. Do not enter 25 for a quarter.
    float DynamicAmount = 0;  // A fraction of the maximum health.
    int32_t StaticAmount = 0;

    static void Describe(TypeBuilder<SelfHarmOnSourceDefinition> type);
};

struct ShootReactionDefinition : AUnitEventReactionDefinition {
    Selection<IProjectileDefinition> Projectile;

    static void Describe(TypeBuilder<ShootReactionDefinition> type);
};

struct SpawnEnemyReactionDefinition : AUnitEventReactionDefinition {
    Selection<IEnemyDefinition> EnemyDefinition;
    // Value-initialised, which selects the enumerator whose value is zero.
    SpawnPattern SpawnPattern{};
    int32_t Amount = 0;
    float SpawnDistance = 0;
    // Starts at 0 and not at a neutral 1, like HealthScaleMultiplier below, and Describe gives no
    // other default.
    float AttackScaleMultiplier = 0;
    float HealthScaleMultiplier = 0;

    static void Describe(TypeBuilder<SpawnEnemyReactionDefinition> type);
};

struct SpawnMinionReactionDefinition : AUnitEventReactionDefinition {
    Selection<IMinionDefinition> MinionDefinition;
    int32_t Amount = 0;
    bool HealthFromParent = false;
    // Starts at 0 whichever way HealthFromParent is set, so setting the flag does not supply a
    // factor.
    float HealthMultiplier = 0;
    bool PermanentDeath = false;
    float DecayPercentDamage = 0;

    static void Describe(TypeBuilder<SpawnMinionReactionDefinition> type);
};

void RegisterReactionDefinitions();

}  // namespace Tarnwick
