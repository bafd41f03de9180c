/*
 * Carries a contact or a direct call through to the components it leaves on the target. The
 * physics entries first find both entities and let projectiles and auras act, while Hit, HitArea
 * and HealArea start from entities; all then share the same steps for damage, knockback, statuses
 * and healing. Damage runs in a fixed order of reactions, critical, element, further reactions and
 * record, each working on the result of the last. The `active` flag is tested only at the public
 * entries, so the private steps count on them. Area searches share a stack of buffers, because one
 * hit may set off another.
 */
#include "battle/combat/HitResolver.h"

#include <algorithm>

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/combat/StatusManager.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/UnitReactions.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/ProjectileVisuals.h"
#include "battle/world/Targeting.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/scene/Transform.h"
#include "services/geometry/VectorUtils.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// An entity that is gone or has no side answers 0, so a caller may ask about a source that
// vanished before its blow landed.
int32_t SideOf(Entity entity) {
    const auto* side = entity.Exists() ? entity.TryGet<SideComponent>() : nullptr;
    return side ? side->side : 0;
}

Vector3 WorldPosition(const AVisualComponent& visual) {
    return visual.MyTransform ? visual.MyTransform->GetPosition() : visual.GetTransform()->GetPosition();
}

/// Where a blow from the entity comes from: its visual, else its placement.
Vector3 OriginOf(Entity entity) {
    if (const auto* visual = VisualOf(entity)) return WorldPosition(*visual);
    const auto* placement = entity.TryGet<PlacementComponent>();
    return placement ? placement->position : Vector3::Zero;
}

// A percentage, read from the stats of whichever behaviour the target has. A unit with none of the
// three answers 0 and takes the full push.
float KnockbackResistanceOf(Entity target) {
    if (const auto* enemy = target.TryGet<EnemyBehaviourComponent>()) return enemy->stats->KnockbackResistance;
    if (const auto* minion = target.TryGet<MinionBehaviourComponent>()) return minion->stats->KnockbackResistance;
    if (const auto* prop = target.TryGet<DestructibleBehaviourComponent>()) return prop->stats->KnockbackResistance;
    return 0;
}

bool IsCurse(const Ref<IStatusSource>& status) {
    return static_cast<bool>(As<CurseSource>(status));
}

}  // namespace

// The random source is looked up once, here. If there is none, RollCritical makes no blow
// critical.
HitResolver::HitResolver(ITargeting& targeting, IBattleConfiguration& configuration, IBattleEvents& events,
                         IStatusManager& statuses, IAoeGeneratorSelector& aoeSelector, IStatisticManager& statistics,
                         IPlayerLookup& player)
    : targeting(targeting),
      battleConfig(configuration),
      statusManager(statuses),
      aoeSelector(aoeSelector),
      statisticManager(statistics),
      playerLookup(player),
      random(CommonLocator::Get<IRandom>()) {
    events.OnPaused.Add(this, &HitResolver::BattleEventsOnPaused);
    events.OnUnpaused.Add(this, &HitResolver::BattleEventsOnUnpaused);
    // Shutdown shares the pause handler: from then on the public entries turn blows and heals
    // away, unless an unpause follows.
    events.OnShutdown.Add(this, &HitResolver::BattleEventsOnPaused);
}

// Contacts.

void HitResolver::OnPhysicsHit(AVisualComponent& target, AVisualComponent* attacker, Vector3 contact) {
    if (!active) return Log::Debug("hit thrown awy due to hit resolver being disable");
    if (!attacker) return;
    const Entity source = attacker->Entity;
    if (!source.Exists()) {
        return Log::Error("Attacker entity does not exist. Attacker name: " + attacker->GetName());
    }
    const Entity victim = target.Entity;
    if (!victim.Exists()) return;

    // A copy of the attacker's record, so that the projectile step may scale this blow without
    // changing what the next target is struck with.
    DamagingComponent blow;
    TrySetDamagingData(source, blow);

    if (dynamic_cast<ProjectileVisualComponent*>(attacker)) {
        if (!OnProjectileHit(source, victim, contact, blow)) return;
    } else if (dynamic_cast<AuraWaveVisualComponent*>(attacker)) {
        OnAuraHit(source, victim);
    }

    ResolveDamage(victim, &target, source, blow);
    ResolveKnockbackForce(victim, &target, WorldPosition(*attacker), blow.force);
    if (!blow.statuses.empty()) ResolveStatusesGiven(victim, blow.statuses, source);
}

void HitResolver::TrySetDamagingData(Entity attacker, DamagingComponent& blow) {
    // An attacker without a record strikes with nothing, and its reactions still run.
    if (const auto* damaging = attacker.TryGet<DamagingComponent>()) blow = *damaging;
}

bool HitResolver::OnProjectileHit(Entity projectile, Entity target, Vector3 contact, DamagingComponent& blow) {
    if (auto* visual = VisualOf<ProjectileVisualComponent>(projectile)) visual->TriggerImpact(Vector3::Zero);
    auto* flight = projectile.TryGet<ProjectileComponent>();
    if (!flight || flight->hitsLeft <= 0) return true;
    // Spent before the impacts run, so whatever they set off already finds the lowered count.
    --flight->hitsLeft;

    // The record may be replaced by what the impacts set off, so the stats are held here.
    const Ref<ProjectileStats> stats = flight->stats;
    TryTriggerAoeOnImpact(projectile, *stats);
    TryTriggerProjectileOnImpact(projectile, *stats);
    TryBounceProjectile(projectile, *stats, contact);

    // These change the caller's copy. A record of 10 damage and 4 force, with an AttackMultiplier
    // of 2 and a ForceMultiplier of 0.5, strikes with 20 and 2. The element is replaced, not
    // combined.
    blow.force *= stats->ForceMultiplier;
    blow.damage = Scaled(blow.damage, stats->AttackMultiplier);
    blow.element = stats->Element;

    if (!ResolveCurseMark(target, *stats)) return true;
    // The hit spent above is given back, so a projectile with 1 left goes to 0 and returns to 1
    // for another target. The component is looked up anew, because the impacts may have replaced
    // or removed it.
    if (auto* refunded = projectile.TryGet<ProjectileComponent>()) ++refunded->hitsLeft;
    return false;
}

// The area goes off where the projectile is but is triggered for its owner, or for Entity::None
// when it has no owner record.
void HitResolver::TryTriggerAoeOnImpact(Entity projectile, const ProjectileStats& stats) {
    if (!stats.AoeOnImpact || !stats.AoeStats) return;
    const auto* owner = projectile.TryGet<OwnerComponent>();
    aoeSelector.Select(stats.AoeStats->GeneratorName)
        .Trigger(owner ? owner->owner : Entity::None, stats.AoeStats, PositionOf(projectile));
}

// Fires a second projectile from the place and along the direction of the first, on behalf of the
// owner. The flag alone is not enough: without impact stats or their generator nothing is fired.
// The projectile must have a placement, which is fetched without a test.
void HitResolver::TryTriggerProjectileOnImpact(Entity projectile, ProjectileStats& stats) {
    if (!stats.ProjectileOnImpact) return;
    const Ref<ProjectileStats> impact = stats.ImpactProjectileStats();
    if (!impact || !impact->Generator) return;
    const auto* owner = projectile.TryGet<OwnerComponent>();
    const auto& placement = projectile.Get<PlacementComponent>();
    impact->Generator->Trigger(owner ? owner->owner : Entity::None, impact, placement.position,
                               placement.orientation.Normalized());
}

void HitResolver::TryBounceProjectile(Entity projectile, ProjectileStats& stats, Vector3 contact) {
    auto* bounce = projectile.TryGet<BounceComponent>();
    // Two counts must allow a bounce: the one in the stats turns bouncing on, and the one in the
    // component is what this projectile has left.
    if (stats.BounceCount == 0 || !bounce || bounce->bounceCount == 0 || !stats.Generator) return;
    // Lowered before the trigger, so with 2 bounces left the generator finds 1. The projectile
    // itself is passed on here, where an impact passes the owner.
    --bounce->bounceCount;
    stats.Generator->Trigger(projectile, Ref(&stats), contact);
}

// True lets the projectile pass through. Any carried curse does so for a prop. An enemy that is
// already cursed is passed when at least one carried curse respects the existing mark, even if
// another ignores it. An enemy not yet cursed is struck, and so can receive the curse.
bool HitResolver::ResolveCurseMark(Entity target, const ProjectileStats& stats) {
    const auto& carried = stats.StatusesApplyOnAttack;
    const bool cursesProps = target.Has<DestructibleBehaviourComponent>() && std::ranges::any_of(carried, IsCurse);
    if (cursesProps) return true;
    if (!target.Has<CurseComponent>() || !target.Has<EnemyBehaviourComponent>()) return false;
    return std::ranges::any_of(carried, [](const Ref<IStatusSource>& status) {
        const auto curse = As<CurseSource>(status);
        return curse && !curse->TargetingIgnoresCurseComponent;
    });
}

void HitResolver::OnAuraHit(Entity wave, Entity target) const {
    const auto* owner = wave.TryGet<OwnerComponent>();
    // A wave without an owner raises no reactions, but the caller still deals its damage.
    if (!owner) return;
    UnitReactions::React(UnitReactions::FindReactions(owner->owner, ReactionEvent::OnAuraHit), owner->owner, target);
    auto* aura = wave.TryGet<AuraWaveComponent>();
    if (!aura || aura->AnyHit) return;
    // Set before the reactions run, so a further contact that they cause cannot raise the first
    // hit again.
    aura->AnyHit = true;
    UnitReactions::React(UnitReactions::FindReactions(owner->owner, ReactionEvent::OnFirstAuraHit), owner->owner);
}

// Blows.

void HitResolver::Hit(Entity source, Entity target, const DamagingComponent& blow) {
    // The target must exist, but the source need not, and the target may lack a visual. The steps
    // below cope with both.
    if (!active || !target.Exists()) return;
    auto* visual = VisualOf(target);
    ResolveDamage(target, visual, source, blow);
    // A source that is gone pushes nowhere.
    ResolveKnockbackForce(target, visual, OriginOf(source.Exists() ? source : target), blow.force);
    if (!blow.statuses.empty()) ResolveStatusesGiven(target, blow.statuses, source);
}

void HitResolver::HitArea(Entity source, float radius, const DamagingComponent& blow, TargetSide targetSide) {
    if (!active || !source.Exists()) return;
    ResolveAoEHit(source, radius, blow, targetSide);
}

void HitResolver::ResolveAoEHit(Entity source, float radius, const DamagingComponent& blow, TargetSide targetSide) {
    // An aura's waves raise its owner's aura reactions.
    const ReactionList* onAuraHit = nullptr;
    const ReactionList* onFirstAuraHit = nullptr;
    Entity reactionSource = Entity::None;
    // The lists belong to the owner and not to the targets, so they are found once, before the
    // search.
    if (source.Has<AuraSourceComponent>()) {
        if (const auto* owner = source.TryGet<OwnerComponent>(); owner && owner->owner.Exists()) {
            onAuraHit = UnitReactions::FindReactions(owner->owner, ReactionEvent::OnAuraHit);
            onFirstAuraHit = UnitReactions::FindReactions(owner->owner, ReactionEvent::OnFirstAuraHit);
            if (onAuraHit || onFirstAuraHit) reactionSource = owner->owner;
        }
    }

    // Taken outside the try: if taking fails, the count of buffers in use was not raised and there
    // is nothing to hand back.
    std::vector<Entity>& targets = TakeBuffer();
    try {
        GetEntitiesWithinRange(source, radius, targetSide, targets);
        const Vector3 origin = OriginOf(source);
        // The blow's statuses are given below, not by the damage: the copy leaves them out.
        const DamagingComponent areaBlow{.damage = blow.damage, .force = blow.force, .element = blow.element};
        bool anyHit = false;
        for (const Entity target : targets) {
            // The blows and reactions of earlier targets may have removed this one since the
            // search.
            if (!target.Exists()) continue;
            anyHit = true;
            auto* visual = VisualOf(target);
            ResolveDamage(target, visual, source, areaBlow, false);
            ResolveKnockbackForce(target, visual, origin, blow.force);
            if (!blow.statuses.empty()) ResolveStatusesGiven(target, blow.statuses, source);
            if (onAuraHit && !onAuraHit->empty()) UnitReactions::React(onAuraHit, reactionSource, target);
        }
        // Raised once after the loop, without a target, however many units were struck. A unit
        // counts even if a reaction refused its damage.
        if (anyHit && onFirstAuraHit && !onFirstAuraHit->empty()) {
            UnitReactions::React(onFirstAuraHit, reactionSource);
        }
    } catch (...) {
        // Without this, a throwing reaction would leave the buffer marked as in use for good.
        ReturnBuffer();
        throw;
    }
    ReturnBuffer();
}

// The list is emptied before the side is tested, so a source of neither side reaches nobody
// instead of the units left from an earlier search.
void HitResolver::GetEntitiesWithinRange(Entity source, float radius, TargetSide targetSide,
                                         std::vector<Entity>& targets) {
    targets.clear();
    const int32_t side = SideOf(source);
    if (side != PlayerSide && side != EnemySide) return;
    const Vector3 position = PositionOf(source);
    constexpr size_t limit = TARGET_INITIAL_CAPACITY;
    // The aim is relative to the source, while the targeting's "enemy" and "friendly" are fixed,
    // friendly being the player's side. An enemy that aims at its own foes therefore searches the
    // friendly units.
    switch (targetSide) {
        case TargetSide::OwnersEnemy:
            side == PlayerSide ? targeting.GetEnemyEntitiesWithinRange(position, radius, targets, limit)
                               : targeting.GetFriendlyEntitiesWithinRange(position, radius, targets, limit);
            break;
        case TargetSide::OwnersFriend:
            side == PlayerSide ? targeting.GetFriendlyEntitiesWithinRange(position, radius, targets, limit)
                               : targeting.GetEnemyEntitiesWithinRange(position, radius, targets, limit);
            break;
        case TargetSide::BothSides:
            // Enemies come first whatever the source's side, and friendly units only fill the rest
            // of the limit. With 50 as the limit, 30 enemies leave room for 20, and 50 enemies
            // skip the second search.
            targeting.GetEnemyEntitiesWithinRange(position, radius, targets, limit);
            if (targets.size() < limit) {
                targeting.GetFriendlyEntitiesWithinRange(position, radius, targets, limit - targets.size(), false);
            }
            break;
    }
}

// A reaction may refuse the blow at four points. That ends this method, but not the push and
// statuses, which the callers give regardless. The first two run before the damage is tested, so a
// blow of 0, or one on a target without health, still raises them.
void HitResolver::ResolveDamage(Entity target, AVisualComponent* visual, Entity source, const DamagingComponent& blow,
                                bool mayBeCritical) {
    // A projectile or an area speaks for its owner, but a minion speaks for itself. A source that is gone has no say.
    const bool sourceExists = source.Exists();
    Entity reacting = source;
    if (sourceExists && !source.Has<MinionBehaviourComponent>()) {
        if (const auto* owner = source.TryGet<OwnerComponent>()) reacting = owner->owner;
    }
    // An owner may be gone while its projectile still flies, so existence is tested before
    // reactions are looked up.
    const auto reactionsOf = [](Entity entity, ReactionEvent event) {
        return entity.Exists() ? UnitReactions::FindReactions(entity, event) : nullptr;
    };
    if (!UnitReactions::React(reactionsOf(reacting, ReactionEvent::OnHit), reacting, target)) return;
    if (!UnitReactions::Raise(ReactionEvent::OnBeingHit, target, source)) return;

    int32_t damage = blow.damage;
    if (damage <= 0 || !target.Has<HealthComponent>()) return;

    bool isCritical = false;
    // An area strikes with a multiplier of 0, so a critical from a bonus would wipe its damage out.
    if (mayBeCritical && RollCritical(WithCriticalBonuses(source, blow.criticalChance))) {
        // The critical comes before the element: 10 damage with a critical multiplier of 2 and an
        // element modifier of 1.5 becomes 20, then 30. Set bonuses are given here, before the
        // later reactions can refuse the damage.
        isCritical = true;
        damage = Scaled(damage, blow.criticalMultiplier);
        if (SideOf(source) == PlayerSide) OnPlayerSideCritical(target, source);
    }
    damage = ModifyByElement(damage, blow.element, target);

    // Asks the source itself, not the owner that answered for OnHit, and passes the damage as
    // critical and element have left it.
    if (!UnitReactions::React(reactionsOf(source, ReactionEvent::OnDealingDamage), source, target, damage)) return;
    if (!UnitReactions::Raise(ReactionEvent::OnReceivingDamage, target, source, damage)) return;

    // Placed after the last reaction, so refused damage is not counted.
    if (sourceExists) statisticManager.AddStatistic(source, damage, target);
    CombineSafely(target, DamageSufferedComponent{damage, source, isCritical});
    if (visual) {
        visual->TriggerVisualHitReaction();
        visual->PlaySfx("Hit");
    }
}

float HitResolver::WithCriticalBonuses(Entity source, float chance) const {
    if (source.Exists()) {
        const auto* own = source.TryGet<CriticalBonusStatusComponent>();
        if (own && !own->ApplyAll) chance = (chance + own->BonusAdd) * (own->BonusMult + 1);
    }
    const Entity player = playerLookup.Entity();
    if (player.Exists() && SideOf(source) == PlayerSide) {
        const auto* shared = player.TryGet<CriticalBonusStatusComponent>();
        if (shared && shared->ApplyAll) chance = (chance + shared->BonusAdd) * (shared->BonusMult + 1);
    }
    return chance;
}

bool HitResolver::RollCritical(float chance) const {
    // A chance of 0 or less draws no number.
    return chance > 0 && random && random->NextDouble() < chance;
}

// The sets are tested independently, so one critical may earn several bonuses. Statuses go to the
// target and need no player, while the counters sit on the player and are skipped when it is gone.
// An amount below 1 turns a counter's bonus off.
void HitResolver::OnPlayerSideCritical(Entity target, Entity source) {
    const Entity player = playerLookup.Entity();
    if (const auto& shaman = battleConfig.ShamanSetConfiguration; shaman && !shaman->CriticalStatus.empty()) {
        ResolveStatusesGiven(target, shaman->CriticalStatus, source);
    }
    if (const auto& shadow = battleConfig.ShadowSet; shadow && shadow->EssenceOnCritical >= 1 && player.Exists() &&
                                                     player.EntityManager().Contains<ShadowCooldownComponent>()) {
        if (auto* cooldown = player.TryGet<ShadowCooldownComponent>()) {
            cooldown->PointsCollected += shadow->EssenceOnCritical;
        }
    }
    if (const auto& vampire = battleConfig.VampireSet; vampire && vampire->AllowCritical &&
                                                       vampire->SipsOnCritical >= 1 && player.Exists() &&
                                                       player.EntityManager().Contains<BloodInvigourComponent>()) {
        // With SipsOnCritical at 2, a player at 3 stacks goes to 5, and one without the component
        // starts at 2.
        if (auto* invigour = player.TryGet<BloodInvigourComponent>()) {
            invigour->Stacks += vampire->SipsOnCritical;
        } else {
            AddSafely(player, BloodInvigourComponent{vampire->SipsOnCritical});
        }
    }
    if (const auto& winter = battleConfig.WinterSetConfiguration; winter && !winter->FrostBiteCriticalSource.empty()) {
        ResolveStatusesGiven(target, winter->FrostBiteCriticalSource, source);
    }
    if (const auto& lich = battleConfig.LichLordSet; lich && lich->BonusBonesOnCritical >= 1 && player.Exists() &&
                                                     player.EntityManager().Contains<LichLordSetComponent>()) {
        if (auto* bones = player.TryGet<LichLordSetComponent>()) bones->BonesToAdd += lich->BonusBonesOnCritical;
    }
}

// Rows are the blow's element and columns the target's. The target must have health, which
// ResolveDamage tests before it calls. Units on the player's side are looked up in a table of
// their own.
int32_t HitResolver::ModifyByElement(int32_t damage, EntityElement element, Entity target) const {
    const ElementTable& table =
        SideOf(target) == PlayerSide ? battleConfig.UnmodifiedElementModifiers : battleConfig.ElementModifiers;
    const auto attacker = static_cast<size_t>(element);
    const auto victim = static_cast<size_t>(target.Get<HealthComponent>().element);
    // An element that the tables do not know changes nothing.
    if (attacker >= table.size() || victim >= table[attacker].size()) return damage;
    return Scaled(damage, table[attacker][victim]);
}

void HitResolver::ResolveKnockbackForce(Entity target, const AVisualComponent* visual, Vector3 origin,
                                        float force) const {
    if (force == 0) return;
    // Resistance is a percentage: a force of 10 against 25 leaves 7.5, and against 100 leaves
    // nothing.
    const float effective = force * (1 - KnockbackResistanceOf(target) / 100);
    const Vector3 position = visual ? WorldPosition(*visual) : OriginOf(target);
    const Vector3 push = VectorUtils::GetFlatDirection(origin, position) * effective;
    // Pushes add up while one is still running, so equal pushes from opposite sides cancel out.
    if (auto* knockback = target.TryGet<KnockbackComponent>()) {
        knockback->remainingVelocity += push;
    } else {
        AddSafely(target, KnockbackComponent{push});
    }
}

void HitResolver::ResolveStatusesGiven(Entity target, const StatusList& statusList, Entity source) {
    const bool isProp = target.Has<DestructibleBehaviourComponent>();
    for (const auto& status : statusList) {
        // Props take neither stuns nor curses, but the rest of the list still reaches them.
        if (isProp && (IsStunSource(status) || IsCurse(status))) continue;
        statusManager.AddStatusBySource(target, status, source);
    }
}

// Heals.

void HitResolver::ResolveHeal(Entity target, int32_t heal) const {
    // An amount of 0 or less leaves no record, so a negative heal cannot turn into harm.
    if (heal > 0) CombineSafely(target, HealthHealedComponent{heal});
}

void HitResolver::HealArea(Entity source, float range, int32_t heal, const StatusList& statusList, Entity excepted) {
    if (!active || !source.Exists()) return;
    ResolveAoeHeal(source, range, heal, statusList, excepted);
}

void HitResolver::ResolveAoeHeal(Entity source, float range, int32_t heal, const StatusList& statusList,
                                 Entity excepted) {
    std::vector<Entity>& targets = TakeBuffer();
    targets.clear();
    try {
        const int32_t side = SideOf(source);
        const Vector3 position = PositionOf(source);
        // The healed side is the source's own. With neither side no search runs, and the list
        // stays empty as cleared above.
        if (side == EnemySide) {
            targeting.GetEnemyEntitiesWithinRange(position, range, targets, TARGET_INITIAL_CAPACITY);
        } else if (side == PlayerSide) {
            targeting.GetFriendlyEntitiesWithinRange(position, range, targets, TARGET_INITIAL_CAPACITY);
        }
        for (const Entity target : targets) {
            // The excepted unit is matched by id and gets neither the heal nor the statuses.
            if (!target.Exists() || target.id == excepted.id) continue;
            ResolveHeal(target, heal);
            // Given even when the heal is 0, so an area may carry statuses alone.
            if (!statusList.empty()) ResolveStatusesGiven(target, statusList, source);
        }
    } catch (...) {
        ReturnBuffer();
        throw;
    }
    ReturnBuffer();
}

void HitResolver::OnPhysicsHeal(AVisualComponent& target, AVisualComponent* healer) {
    if (!active) return Log::Debug("hit thrown awy due to hit resolver being disable");
    if (!healer) return;
    const Entity source = healer->Entity;
    const Entity patient = target.Entity;
    if (!source.Exists() || !patient.Exists()) return;
    const auto* healing = source.TryGet<HealingSourceComponent>();
    if (!healing) return;

    int32_t heal = healing->heal;
    if (dynamic_cast<ProjectileVisualComponent*>(healer)) {
        if (auto* flight = source.TryGet<ProjectileComponent>()) {
            // Held by a reference of its own, since the area set off below may replace the
            // projectile's record before the multiplier is read.
            const Ref<ProjectileStats> stats = flight->stats;
            if (flight->hitsLeft > 0) {
                --flight->hitsLeft;
                TryTriggerAoeOnImpact(source, *stats);
            }
            // The factor that scales a projectile's damage scales its heal too: 20 at 1.5 heals
            // 30.
            heal = Scaled(heal, stats->AttackMultiplier);
        }
    }
    // A unit is not healed by its own heal projectiles.
    const auto* owner = source.TryGet<OwnerComponent>();
    if (owner && owner->owner.id == patient.id) return;
    ResolveHeal(patient, heal);
}

// Buffers.

std::vector<Entity>& HitResolver::TakeBuffer() {
    // The buffers form a stack: an outer search takes index 0 and one nested in it takes index 1.
    // A new buffer is made only when the nesting goes deeper than before. A reused one still holds
    // its old targets, so whoever takes it must clear it.
    if (buffersInUse == targetBuffers.size()) targetBuffers.emplace_back().reserve(TARGET_INITIAL_CAPACITY);
    return targetBuffers[buffersInUse++];
}

void HitResolver::ReturnBuffer() {
    // Frees the buffer taken last, so each take needs exactly one return, the innermost first. The
    // memory is kept for the next search.
    --buffersInUse;
}

}  // namespace Tarnwick
