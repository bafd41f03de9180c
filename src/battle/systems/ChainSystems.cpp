/*
 * Two systems share the work: the first strikes from a carrier at every interval, the second
 * passes lightning on from a unit that has been struck. Both create a link entity, give it the
 * blow, hit with it and add the chain's status to the target with the link as its source. The
 * exclusion component, put on units for some seconds, keeps the searches of both from picking them
 * again. Links are made in coroutines, so the entities are checked again after the wait.
 */
#include "battle/systems/ChainSystems.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/combat/HitResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/ConversionFactory.h"
#include "battle/world/Targeting.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

DamagingComponent BlowOf(const AChainStatusComponent& chain, int32_t damage) {
    return {damage, chain.Force, chain.Element, {}, chain.CriticalChance, chain.CriticalMultiplier};
}

void Exclude(Entity entity, float seconds) {
    if (entity.Exists()) ReplaceSafely(entity, ChainLightningExclusionComponent{{{}, seconds}});
}

}  // namespace

void ChainSystem::RunMethod(int32_t entityId, ChainComponent& chain) {
    // The next strike is timed from this pass, not from the moment it was due: due at 10, run at
    // 10.03 with an interval of 2, it comes at 12.03. Missed intervals are not made up.
    if (!(chain.NextAttack < TotalTime())) return;
    chain.NextAttack = TotalTime() + chain.AttackTiming;

    const Entity source = GetEntity(entityId);
    FindTargets(source, chain);
    for (const Entity target : targetBuffer) {
        if (target.Exists()) CreateChain(source, target, chain);
    }
}

void ChainSystem::FindTargets(Entity source, const ChainComponent& chain) {
    // Cleared before the status check, so that a chain of another kind finds an empty list instead
    // of the last carrier's targets.
    targetBuffer.clear();
    if (!As<ChainLightningStatusDefinition>(chain.ChainStatus)) return;
    targeting.GetNearestTargetsWithoutComponent<ChainLightningExclusionComponent>(
        PositionOf(source), chain.Range, targetBuffer, chain.TargetCount, static_cast<Side>(chain.TargetingSide));
}

// The chain is taken by value because the component may change or go while the link is being
// created.
Task<> ChainSystem::CreateChain(Entity source, Entity target, ChainComponent chain) {
    const Entity link = co_await entityFactory.CreateChain(source, target, chain.StatisticOwnerDefinitionId,
                                                           chain.StatisticAbilityType);
    if (!link.Exists()) co_return;
    ReplaceSafely(link, BounceComponent{chain.BounceCount});

    const Ref<IStatusSource> status = chain.ChainSource ? chain.ChainSource : statusFactory.Create(chain.ChainStatus);
    if (const auto lightning = As<ChainLightningSource>(status)) {
        const DamagingComponent blow = BlowOf(chain, Scaled(chain.Damage, lightning->DamageMultiplier));
        ReplaceSafely(link, blow);
        hitResolver.Hit(link, target, blow);
        // Both ends are excluded, so the bolt cannot jump straight back to the carrier. An
        // exclusion time of 0 lets either be picked again.
        if (chain.ChainExclusionTime != 0) {
            Exclude(target, chain.ChainExclusionTime);
            Exclude(source, chain.ChainExclusionTime);
        }
    }
    // Added for any kind of status, not just lightning, but only if the target outlived the hit.
    if (target.Exists()) statusManager.AddStatusBySource(target, status, link);
    ReplaceSafely(link, DyingComponent{chain.TimeLeft, Entity::None, true});
}

void ChainLightningSystem::RunMethod(int32_t entityId, ChainLightningComponent& lightning) {
    const Entity struck = GetEntity(entityId);
    if (lightning.BounceLeft != 0) {
        const Entity next = targeting.GetNearestTargetWithoutComponent<ChainLightningExclusionComponent>(
            PositionOf(struck), lightning.Range, static_cast<Side>(lightning.Side));
        if (next.Exists()) {
            // Lowered before the call, which copies the component: with 3 bounces left, the new
            // link carries 2. If no unit is in range the count stays and the lightning ends here.
            --lightning.BounceLeft;
            CreateChainLightning(struck, next, lightning);
            // Excluded at once, so that no other bolt of this frame picks it.
            if (lightning.ChainExclusionTime > 0) Exclude(next, lightning.ChainExclusionTime);
        }
    }
    // Each arrival bounces once. The removal also ends the lightning's effect on the unit.
    statusManager.RemoveStatus<ChainLightningComponent>(struck, true);
}

Task<> ChainLightningSystem::CreateChainLightning(Entity source, Entity target, ChainLightningComponent lightning) {
    const Entity link = co_await entityFactory.CreateChain(source, target, lightning.StatisticOwnerDefinitionId,
                                                           lightning.StatisticAbilityType);
    if (!link.Exists()) co_return;
    ReplaceSafely(link, BounceComponent{lightning.BounceLeft});
    // The damage is used as it stands; the lightning multiplier is applied only to the carrier's
    // own strike.
    const DamagingComponent blow = BlowOf(lightning, lightning.Damage);
    ReplaceSafely(link, blow);
    hitResolver.Hit(link, target, blow);
    if (target.Exists()) {
        const Ref<IStatusSource> status =
            lightning.ChainSource ? lightning.ChainSource : statusFactory.Create(lightning.ChainStatus);
        statusManager.AddStatusBySource(target, status, link);
    }
    ReplaceSafely(link, DyingComponent{lightning.TimeLeft, Entity::None, true});
}

}  // namespace Tarnwick
