/*
 * Carries out what a definition asks for when something happens to a unit: statuses, healing,
 * shots, explosions, drops, summons, leaps and changes to the event's value. The event comes in as
 * the source, sometimes with the other party and a value that may be changed in place, and the
 * answer tells whether the event goes on; false drops it. Reactions build their statuses,
 * projectiles and areas once, in the constructor, so these are shared by the units that set the
 * same reaction off. Some classes take plain values and are wrapped by small templates that read
 * them from a definition. RegisterReactions at the end ties the definition types to the classes.
 */
#include "battle/behaviours/reactions/Reactions.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// The chance is a fraction of 1, which is why callers divide their percentages by 100. The bound
// is included: with a chance of 0.25, a draw of 0.25 succeeds and one of 0.26 fails.
bool Rolls(IRandomProvider& random, float chance) {
    return random.NextFloat() <= chance;
}

/// None when it has none, or that one is gone.
Entity OwnerOf(Entity entity) {
    const auto* owned = entity.TryGet<OwnerComponent>();
    return owned && owned->owner.Exists() ? owned->owner : Entity::None;
}

// Existence is tested first, so that no component is looked up on None or on an entity that is
// gone.
template <class T>
bool ExistsWith(Entity entity) {
    return entity.Exists() && entity.Has<T>();
}

// The public reactions, as definitions make them.

template <class TReaction, class TDefinition>
struct DefinedStatusReaction final : TReaction {
    // Bridges a definition to a reaction that takes plain values, so that the same reaction can
    // also be built without a definition. One status source is created here and used for each
    // application.
    DefinedStatusReaction(Ref<TDefinition> definition, IRandomProvider& random, IStatusFactory& statuses,
                          IStatusManager& statusManager)
        : TReaction(definition->ChancePercents / 100, random, statuses.Create(definition->Status), statusManager,
                    definition->OptionalTag) {}
};

// The field that holds the factor is a template argument, so definitions that name it differently
// share this one class. The factor is read once, when the reaction is built.
template <class TDefinition, float TDefinition::* Factor>
struct DefinedMultiplier final : MultiplyValueReaction {
    explicit DefinedMultiplier(Ref<TDefinition> definition)
        : MultiplyValueReaction((*definition).*Factor, definition->OptionalTag) {}
};

struct DefinedInterruption final : InterruptReaction {
    explicit DefinedInterruption(Ref<InterruptionReactionDefinition> definition)
        : InterruptReaction(definition->OptionalTag) {}
};

// Fires along the way the source is facing. The other party, if the event has one, is not aimed
// at.
class ShootReaction final : public AUnitEventReaction {
public:
    ShootReaction(Ref<ShootReactionDefinition> definition, IStatusFactory& statuses,
                  IProjectileGeneratorFactory& generators)
        : AUnitEventReaction(definition->OptionalTag),
          projectile(ProjectileStats::Create(definition->Projectile, statuses, generators)) {}

    bool React(Entity source) override {
        Shoot(source, projectile, OrientationOf(source));
        return true;
    }
    bool React(Entity source, Entity) override { return React(source); }

private:
    Ref<ProjectileStats> projectile;
};

/// Heals a share of the receiver's maximum health, by chance.
template <class TDefinition>
class AHealReaction : public ASourceReaction {
public:
    AHealReaction(Ref<TDefinition> definition, IRandomProvider& random)
        : ASourceReaction(definition->OptionalTag), definition(definition), random(random) {}

    // The receiver is tested before the roll, so no random number is drawn when there is nobody to
    // heal. A failed roll still lets the event go on.
    bool React(Entity source) override {
        const Entity receiver = Receiver(source);
        if (!ExistsWith<HealthComponent>(receiver) || !Rolls(random, definition->ChancePercents / 100)) return true;
        // The share is taken of the maximum and not of the current health: with a maximum of 200
        // and 5 percent it is 10, however badly hurt the receiver is.
        const int32_t amount = Scaled(receiver.Get<HealthComponent>().maxHealth, definition->HealthPercents / 100);
        // The heal is handed over as a component instead of being written into the health here,
        // and goes through CombineSafely because the receiver may be due another heal already.
        CombineSafely(receiver, HealthHealedComponent{amount});
        return true;
    }

private:
    virtual Entity Receiver(Entity source) const = 0;

    Ref<TDefinition> definition;
    IRandomProvider& random;
};

class HealSourceReaction final : public AHealReaction<HealSourceReactionDefinition> {
public:
    using AHealReaction::AHealReaction;

private:
    Entity Receiver(Entity source) const override { return source; }
};

/// Heals a minion's owner, whether the event reports the minion or its projectile or area.
class ChannelHealToOwnerReaction final : public AHealReaction<ChannelHealToOwnerReactionDefinition> {
public:
    using AHealReaction::AHealReaction;

private:
    Entity Receiver(Entity source) const override {
        const Entity owner = OwnerOf(source);
        const bool isAttack = source.Has<ProjectileComponent>() || source.Has<AoeComponent>();
        // A minion's owner is the hero, one step away. A projectile or area belongs to the minion,
        // so the hero is two steps away. If the minion is already gone the first step gives None,
        // and React then heals nobody.
        return isAttack && !owner.IsNone() ? OwnerOf(owner) : owner;
    }
};

/// Its area also carries the attack statuses that the first unit to set it off had at that moment.
class ExplosionOnSourceReaction final : public ASourceReaction {
public:
    ExplosionOnSourceReaction(Ref<ExplosionOnSourceDefinition> definition, IStatusFactory& statuses,
                              IAoeGeneratorSelector& generators)
        : ASourceReaction(definition->OptionalTag),
          aoeStats(AoeStats::Create(definition->AoeDefinition, statuses)),
          generators(generators) {}

    bool React(Entity source) override {
        // The exchange returns the old flag, so the statuses are adopted on the first call only,
        // and before the trigger, so that the first explosion already carries them. The flag is
        // set even when that first source has no stats, and later sources are not asked.
        if (aoeStats && !std::exchange(firstCheck, true)) AdoptStatuses(source);
        generators.Trigger(source, aoeStats, PositionOf(source));
        return true;
    }

private:
    void AdoptStatuses(Entity source) {
        const AUnitStats* stats = StatsOf(source);
        if (!stats) return;
        StatusList& own = aoeStats->StatusesApplyOnAttack;
        for (const auto& status : stats->StatusesApplyOnAttack) {
            // A status that the area already has is not added again, so it is not applied twice by
            // one hit.
            if (std::ranges::find(own, status) == own.end()) own.push_back(status);
        }
    }

    Ref<AoeStats> aoeStats;
    IAoeGeneratorSelector& generators;
    bool firstCheck = false;  // Set once the source's statuses are adopted.
};

/// Drops on the source, depending on who the other party is: on a death, the killer.
class CustomDropFromEntityReaction final : public CustomDropOnEntityReaction {
public:
    CustomDropFromEntityReaction(Ref<CustomDropFromEntityReactionDefinition> definition, IRandomProvider& random,
                                 IEntityFactory& entityFactory, IPlayerLookup& playerLookup)
        : CustomDropOnEntityReaction(definition, random, entityFactory, playerLookup), author(definition->Side) {}

    // With no other party there is nobody to compare, so only a selector that accepts anyone lets
    // the drop happen.
    bool React(Entity source) override {
        if (author == AuthorSelector::Any) EvaluateDrop(source);
        return true;
    }
    bool React(Entity source, Entity other) override {
        // The drop falls at the source whatever the inherited entity selector says; that selector
        // is not consulted here.
        if (Matches(other)) EvaluateDrop(source);
        return true;
    }

private:
    bool Matches(Entity other) const {
        // A killer may be gone by the time that its victim's death is reported.
        if (!other.Exists()) return author == AuthorSelector::Any && !other.IsNone();

        const bool isMinion = other.Has<MinionBehaviourComponent>();
        const auto* side = other.TryGet<SideComponent>();
        switch (author) {
            case AuthorSelector::Player:
                // The hero counts, and so does what the hero owns, such as a projectile, but not a
                // minion of the hero. Minions and what they own fall to the case below.
                return other.Has<PlayerBehaviourComponent>() ||
                       (!isMinion && ExistsWith<PlayerBehaviourComponent>(OwnerOf(other)));
            case AuthorSelector::Minion: return isMinion || ExistsWith<MinionBehaviourComponent>(OwnerOf(other));
            // A party without a side component matches neither of the two sides.
            case AuthorSelector::PlayerSide: return side && side->side == PlayerSide;
            case AuthorSelector::EnemySide: return side && side->side == EnemySide;
            case AuthorSelector::Any: return true;
        }
        return false;
    }

    AuthorSelector author;
};

/// Puts the source a set distance short of the other party or, without one, of its own target.
class LeapOnSourceReaction final : public AUnitEventReaction {
public:
    explicit LeapOnSourceReaction(Ref<LeapOnSourceReactionDefinition> definition)
        : AUnitEventReaction(definition->OptionalTag), distance(definition->DistanceFromTarget) {}

    // A source without a target drops the event, whereas a target that exists no more or has no
    // visual lets it pass with nothing moved.
    bool React(Entity source) override {
        const auto* target = source.TryGet<TargetComponent>();
        return target && React(source, target->targetEntity);
    }

    bool React(Entity source, Entity other) override {
        const auto* visual = other.Exists() ? VisualOf(other) : nullptr;
        if (!visual) return true;
        const Vector3 target = visual->GetTransform()->GetPosition();
        // The walk is ended before the jump, so that the source does not set off again from its
        // new place along the old path.
        StopWalking(source);
        // From 0 towards a target at 10 with a distance of 2, the source lands at 8. One that
        // stands at 9 is set back to 8 as well, since the distance is kept exactly and not as an
        // upper limit.
        Teleport(source, target - DirectionTo(PositionOf(source), target) * distance);
        return true;
    }

private:
    float distance;
};

/// Hurts the source and drops the event.
class SelfHarmOnSourceReaction final : public ASourceReaction {
public:
    explicit SelfHarmOnSourceReaction(Ref<SelfHarmOnSourceDefinition> definition)
        : ASourceReaction(definition->OptionalTag), definition(definition) {}

    bool React(Entity source) override {
        if (const auto* health = source.TryGet<HealthComponent>()) {
            // The damage is a fixed amount plus a share of maximum health: 5 and 0.1 of 200 make
            // 25. The sum saturates, so that large values stay at the limit instead of wrapping
            // round to a negative amount.
            const int32_t share = Scaled(health->maxHealth, definition->DynamicAmount);
            CombineSafely(source,
                          DamageSufferedComponent{Numeric::SaturatingAdd(definition->StaticAmount, share), source});
        }
        // The event is dropped even if the source has no health to lose.
        return false;
    }

private:
    Ref<SelfHarmOnSourceDefinition> definition;
};

class SpawnEnemyReaction final : public AUnitEventReaction {
public:
    explicit SpawnEnemyReaction(Ref<SpawnEnemyReactionDefinition> definition)
        : AUnitEventReaction(definition->OptionalTag),
          summons{definition->EnemyDefinition,       definition->Amount,
                  definition->SpawnPattern,          definition->SpawnDistance,
                  definition->AttackScaleMultiplier, definition->HealthScaleMultiplier} {}

    // The summons are only queued, from values copied out of the definition when the reaction was
    // built.
    bool React(Entity source) override {
        QueueSummons(source, summons);
        return true;
    }

private:
    Summons summons;
};

/// The minions belong to the hero, whoever the source is. Those raised with a decay waste away by it: a kind that
/// brings a decay of its own takes the reaction's share, and any other is given one that never ends, so that the
/// raised do not stand for the rest of a battle in which nothing kills them.
class SpawnMinionReaction final : public AUnitEventReaction, public WorldMember {
public:
    SpawnMinionReaction(Ref<SpawnMinionReactionDefinition> definition, IStatsCache& statsCache,
                        IEntityFactory& entityFactory, IPlayerLookup& player, IStatusFactory& statuses)
        : AUnitEventReaction(definition->OptionalTag),
          definition(definition),
          decay(definition->DecayPercentDamage > 0 ? statuses.Create(DecayOf(*definition)) : nullptr),
          statsCache(statsCache),
          entityFactory(entityFactory),
          player(player) {}

    // The task is started and not awaited, so the event goes on before the minions exist.
    bool React(Entity source) override {
        SpawnAll(source);
        return true;
    }

private:
    Task<> SpawnAll(Entity source) {
        const Ref<MinionStats> stats = statsCache.Minions.at(definition->MinionDefinition.DefinitionId);
        // The parent's component is read only before the first wait. After a wait the source may
        // be gone, so nothing below may use this pointer again.
        const auto* parent = definition->HealthFromParent ? source.TryGet<HealthComponent>() : nullptr;
        // The multiplier scales the current health and not the maximum. A parent at 80 of 100 with
        // a multiplier of 0.5 raises minions at 40 of 100; without a parent, both numbers start
        // from the minion's own stats.
        const HealthComponent health(Scaled(parent ? parent->health : stats->Health, definition->HealthMultiplier),
                                     parent ? parent->maxHealth : stats->Health, stats->Element);

        Vector3 position = PositionOf(source);
        for (int32_t i = 0; i < definition->Amount; ++i) {
            // The source may move or vanish while a minion is being made, so its place is read
            // again for each one, and the last known place serves once there is none.
            position = TryGetPosition(source).value_or(position);
            const Entity minion = co_await entityFactory.CreateMinion(stats, {position, RandomYaw()}, player.Entity());
            AdjustMinion(minion, health);
        }
    }

    /// Its share every second, for as long as the minion stands.
    static Ref<IStatusDefinition> DecayOf(const SpawnMinionReactionDefinition& definition) {
        const auto decay = Make<DecayStatusDefinition>();
        decay->Unlimited = true;
        decay->PercentDamage = definition.DecayPercentDamage;
        decay->CycleDuration = 1;
        return decay;
    }

    // Health is passed by value because this task can outlive the loop step that started it. It is
    // not awaited either, so a minion that waits for its health does not hold up the next one.
    Task<> AdjustMinion(Entity minion, HealthComponent health) {
        if (auto* own = minion.TryGet<DecayComponent>()) {
            // Overwrites the share that the minion's own decay came with, so it does not end up
            // with two decays at once.
            own->PercentDamage = definition->DecayPercentDamage;
        } else if (decay) {
            // Its lifetime rather than a blow: an unstoppable kind wastes away as well.
            decay->AddSelfToEntity(minion);
        }
        AddSafely(minion, PermanentDeathComponent{definition->PermanentDeath, health.element});
        // A minion that is made during a pass over health gets its own only when that pass ends.
        if (!minion.Has<HealthComponent>()) co_await NextFrame();
        // The minion may have died during the wait, so it is tested again before its health is
        // written. The whole component is replaced, including the maximum and the element.
        if (EntityTools::IsEntityAlive(minion)) minion.Get<HealthComponent>() = health;
    }

    Ref<SpawnMinionReactionDefinition> definition;
    /// None when the raised do not decay.
    Ref<IStatusSource> decay;
    IStatsCache& statsCache;
    IEntityFactory& entityFactory;
    IPlayerLookup& player;
};

class PlayVisualComponentVFXReaction final : public ASourceReaction {
public:
    explicit PlayVisualComponentVFXReaction(Ref<PlayVisualComponentVFXDefinition> definition)
        : ASourceReaction(definition->OptionalTag), definition(definition) {}

    bool React(Entity source) override {
        StartEffect(source, definition->VisualComponentVFXKey, std::pair(definition->Radius, definition->Duration));
        return true;
    }

private:
    Ref<PlayVisualComponentVFXDefinition> definition;
};

/// Starts or ends the source's trail of areas. Ending a trail that is not there drops the event.
class AoePathReaction final : public AUnitEventReaction {
public:
    // The path is declared before the area stats and so is initialised first, which the use of
    // path.Aoe here depends on. Null stats stand for "turn off" and are what React tests.
    AoePathReaction(Ref<AoePathReactionDefinition> definition, IStatusFactory& statuses)
        : AUnitEventReaction(definition->OptionalTag),
          path(definition->AoePath),
          aoeStats(definition->TurnOn ? AoeStats::Create(path.Aoe, statuses) : nullptr) {}

    bool React(Entity source) override {
        if (!aoeStats) return RemoveSafely<AoePathComponent>(source);
        // The trail starts with no distance covered, or with a full period if the first area is
        // due at once. With a period of 3 that means 0 of 3 or 3 of 3. Turning on a trail that is
        // already there starts it afresh.
        ReplaceSafely(source, AoePathComponent{.Distance = path.BombFromStart ? path.Period : 0,
                                               .TargetDistance = path.Period,
                                               .Aoe = aoeStats,
                                               .PeriodType = path.PeriodType});
        return true;
    }
    bool React(Entity source, Entity) override { return React(source); }

private:
    AoePathDefinition path;
    Ref<AoeStats> aoeStats;
};

}  // namespace

// The condition is put once per event, and either branch may be null. The callers take a null
// branch as "do nothing and let the event go on".
Ref<AUnitEventReaction> IfReaction::Choose(Entity source, Entity other, int32_t value) const {
    return Condition(source, other, value) ? ReactionIfTrue : ReactionIfFalse;
}

bool IfReaction::React(Entity source) {
    // The condition is still asked when the event has no other party or no value; it is then given
    // None and 0, and has to cope with both.
    const auto chosen = Choose(source, Entity::None, 0);
    return !chosen || chosen->React(source);
}

bool IfReaction::React(Entity source, Entity other) {
    const auto chosen = Choose(source, other, 0);
    return !chosen || chosen->React(source, other);
}

bool IfReaction::React(Entity source, Entity other, int32_t& value) {
    // The condition sees the value as it came in. The chosen reaction gets it by reference, so its
    // change reaches whoever raised the event.
    const auto chosen = Choose(source, other, value);
    return !chosen || chosen->React(source, other, value);
}

// Changes the event's value in place, so several of these in a row multiply up: 100 by 1.5 and
// then by 0.5 gives 75.
bool MultiplyValueReaction::React(Entity, Entity, int32_t& value) {
    value = Scaled(value, Multiplier);
    return true;
}

ApplyStatusToOtherReaction::ApplyStatusToOtherReaction(float chance, IRandomProvider& random, Ref<IStatusSource> status,
                                                       IStatusManager& statusManager, std::string tag)
    : AUnitEventReaction(std::move(tag)),
      chance(chance),
      random(random),
      status(std::move(status)),
      statusManager(statusManager) {}

bool ApplyStatusToOtherReaction::React(Entity source, Entity other) {
    // The roll comes before the test of the other party, so a random number is used up even when
    // there is nobody to receive the status. The source is passed along as the one who gave it.
    if (Rolls(random, chance) && other.Exists()) statusManager.AddStatusBySource(other, status, source);
    return true;
}

ApplyStatusToSourceReaction::ApplyStatusToSourceReaction(float chance, IRandomProvider& random,
                                                         Ref<IStatusSource> status, IStatusManager& statusManager,
                                                         std::string tag)
    : ASourceReaction(std::move(tag)),
      chance(chance),
      random(random),
      status(std::move(status)),
      statusManager(statusManager) {}

bool ApplyStatusToSourceReaction::React(Entity source) {
    // The source is both the receiver and the giver of the status.
    if (Rolls(random, chance)) statusManager.AddStatusBySource(source, status, source);
    return true;
}

CustomDropOnEntityReaction::CustomDropOnEntityReaction(Ref<CustomDropOnEntityReactionDefinition> definition,
                                                       IRandomProvider& random, IEntityFactory& entityFactory,
                                                       IPlayerLookup& playerLookup)
    : AUnitEventReaction(definition->OptionalTag),
      random(random),
      entityFactory(entityFactory),
      playerLookup(playerLookup),
      entitySelector(definition->Entity) {
    const auto add = [this](const auto& item) {
        const auto drop = item.Drop.IsEmpty() ? nullptr : item.Drop.Get();
        if (drop) drops.emplace_back(item.DropChancePercents / 100, *drop, item.DropValue);
    };
    // The definition's own drop goes in ahead of its pool. That order counts, because RollDrop
    // stops at the first success. Entries whose drop is empty or cannot be resolved are left out.
    add(*definition);
    std::ranges::for_each(definition->Pool, add);
}

bool CustomDropOnEntityReaction::React(Entity source) {
    // With no other party, a selector of Other gives None and nothing drops, and Both comes down
    // to the source alone.
    EvaluateDrop(Select(source, Entity::None).first);
    return true;
}

bool CustomDropOnEntityReaction::React(Entity source, Entity other) {
    const auto [first, second] = Select(source, other);
    // Each receiver has a roll of its own, so with Both the two may get different drops, or only
    // one of them may get any. For the other selectors the second is None, which EvaluateDrop
    // ignores.
    EvaluateDrop(first);
    EvaluateDrop(second);
    return true;
}

std::pair<Entity, Entity> CustomDropOnEntityReaction::Select(Entity source, Entity other) const {
    switch (entitySelector) {
        case EntitySelector::Source: return {source, Entity::None};
        case EntitySelector::Other: return {other, Entity::None};
        case EntitySelector::Both: return {source, other};
        case EntitySelector::Player: return {playerLookup.Entity(), Entity::None};
    }
    // Reached only by a value outside the enumeration, since the cases above cover the named ones
    // and return.
    throw ArgumentOutOfRangeException("entitySelector");
}

void CustomDropOnEntityReaction::EvaluateDrop(Entity entity) {
    // The other party may have vanished before the event is reported, and CreateDrop reads the
    // placement of the entity without testing for it.
    if (!entity.Exists()) return;
    if (const DropItemStats* drop = RollDrop()) CreateDrop(*drop, drop->Value, entity);
}

// At most one item drops, and each entry is rolled only if those before it failed. With two
// entries at 0.5, the first drops half the time, the second a quarter of the time, and nothing in
// the remaining quarter. The pointer leads into the reaction's own list.
const DropItemStats* CustomDropOnEntityReaction::RollDrop() const {
    for (const DropItemStats& drop : drops) {
        if (Rolls(random, drop.Chance)) return &drop;
    }
    return nullptr;
}

void CustomDropOnEntityReaction::CreateDrop(const DropItemStats& drop, int32_t value, Entity origin) const {
    entityFactory.CreateDrop(drop, value, origin.Get<PlacementComponent>(), origin);
}

CurseMarkExplosionOnSourceReaction::CurseMarkExplosionOnSourceReaction(
    Ref<CurseMarkExplosionOnSourceDefinition> definition, IStatusFactory& statuses, IAoeGeneratorSelector& generators)
    : ASourceReaction(definition->OptionalTag),
      AoeStats(Tarnwick::AoeStats::Create(definition->AoeDefinition, statuses)),
      generators(generators) {}

bool CurseMarkExplosionOnSourceReaction::React(Entity source) {
    generators.Trigger(source, AoeStats, PositionOf(source));
    return true;
}

// With another party, the area is given that entity in place of the source's position. The source
// is passed as the one that triggers it in both cases.
bool CurseMarkExplosionOnSourceReaction::React(Entity source, Entity other) {
    generators.Trigger(source, AoeStats, other);
    return true;
}

// A definition type gets its reaction only through its line here. The two multiplier definitions
// share a template and differ in the field named as its second argument, so a new kind of factor
// needs a line and no class.
void RegisterReactions(IUnitEventReactionFactory& factory) {
    using ToOther = ApplyStatusToOtherDefinition;
    using ToSource = ApplyStatusToSourceDefinition;
    using Multiply = MultiplyValueReactionDefinition;
    using ModifyDamage = ModifyDamageReactionDefinition;
    factory.CreateFactory<ToOther, DefinedStatusReaction<ApplyStatusToOtherReaction, ToOther>>();
    factory.CreateFactory<ToSource, DefinedStatusReaction<ApplyStatusToSourceReaction, ToSource>>();
    factory.CreateFactory<Multiply, DefinedMultiplier<Multiply, &Multiply::Multiplier>>();
    factory.CreateFactory<ModifyDamage, DefinedMultiplier<ModifyDamage, &ModifyDamage::DamageMultiplier>>();
    factory.CreateFactory<InterruptionReactionDefinition, DefinedInterruption>();
    factory.CreateFactory<ShootReactionDefinition, ShootReaction>();
    factory.CreateFactory<HealSourceReactionDefinition, HealSourceReaction>();
    factory.CreateFactory<ChannelHealToOwnerReactionDefinition, ChannelHealToOwnerReaction>();
    factory.CreateFactory<ExplosionOnSourceDefinition, ExplosionOnSourceReaction>();
    factory.CreateFactory<CurseMarkExplosionOnSourceDefinition, CurseMarkExplosionOnSourceReaction>();
    factory.CreateFactory<CustomDropOnEntityReactionDefinition, CustomDropOnEntityReaction>();
    factory.CreateFactory<CustomDropFromEntityReactionDefinition, CustomDropFromEntityReaction>();
    factory.CreateFactory<LeapOnSourceReactionDefinition, LeapOnSourceReaction>();
    factory.CreateFactory<SelfHarmOnSourceDefinition, SelfHarmOnSourceReaction>();
    factory.CreateFactory<SpawnEnemyReactionDefinition, SpawnEnemyReaction>();
    factory.CreateFactory<SpawnMinionReactionDefinition, SpawnMinionReaction>();
    factory.CreateFactory<PlayVisualComponentVFXDefinition, PlayVisualComponentVFXReaction>();
    factory.CreateFactory<AoePathReactionDefinition, AoePathReaction>();
}

}  // namespace Tarnwick
