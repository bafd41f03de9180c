/*
 * Turns what an entity leaves behind into drops: XP and gold flow into the hero's pools, then one
 * roll picks at most one item from a list. Every ResolveDrops overload ends in Resolve, which
 * settles the place and the loot permit once and then handles XP, gold and the list in that order.
 * Steps that finish at once need no coroutine; if the XP or gold step has to wait, ResolveAfter
 * carries on with what is left. The pools and the remaining gold live in the hero's state, so
 * resolutions that overlap share them.
 */
#include "battle/combat/DropResolver.h"

#include <algorithm>
#include <optional>

#include "battle/behaviours/UnitTools.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IConfigurator.h"
#include "platform/scene/Random.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

// An entity that no longer exists, or has no LimitLootComponent, gets an empty permit, which
// refuses nothing.
DropResolver::LootPermit DropResolver::LootPermit::Of(Entity entity) {
    const auto* limit = entity.Exists() ? entity.TryGet<LimitLootComponent>() : nullptr;
    if (!limit) return {};
    return {limit->allowedLoot, limit->disabledLoot};
}

// A type on both lists is refused. With no allowed list, whatever is not disabled passes.
bool DropResolver::LootPermit::Permits(DropType type) const {
    if (allowed && !allowed->Contains(type)) return false;
    return !disabled || !disabled->Contains(type);
}

DropResolver::DropResolver(IConfigurator& world, IEntityFactory& factory, IPlayerLookup& player,
                           INavMeshLocator& navMesh, IBattleConfiguration& configuration)
    : factory(factory), player(player), navMesh(navMesh), configuration(configuration) {
    JoinWorldOf(world);
}

// Made on first use and then kept. The amounts are in the hero's DropPoolsStateComponent, not in
// the tracker.
Ref<DropPoolTracker> DropResolver::XpPoolTracker() {
    if (!xpPoolTracker) xpPoolTracker = Make<DropPoolTracker>(&DropPoolsStateComponent::xpPool, player, factory);
    return xpPoolTracker;
}

Ref<DropPoolTracker> DropResolver::GoldPoolTracker() {
    if (!goldPoolTracker) goldPoolTracker = Make<DropPoolTracker>(&DropPoolsStateComponent::goldPool, player, factory);
    return goldPoolTracker;
}

Placement DropResolver::OnNavMesh(Entity entity) const {
    Placement placement = entity.Get<PlacementComponent>();
    // A unit that falls lies where its agent stood: a crowd's drops are each found on the ground under its own agent,
    // where a search of the mesh for each would find the same.
    placement.position = navMesh.GetNearestNavMeshPosition(placement.position, UnitTools::AgentOf(entity));
    return placement;
}

Task<> DropResolver::ResolveDrops(Entity entity, float xp, float gold, const std::vector<DropItemStats>& drops) {
    return Resolve(std::nullopt, entity, xp, gold, 0.1f, drops);
}

Task<> DropResolver::ResolveDrops(Placement placement, Entity entity, float xp, float gold,
                                  std::vector<DropItemStats> drops) {
    return Resolve(placement, entity, xp, gold, 0.1f, drops);
}

// The span covers the by-value parameter, which ends with this call; Resolve copies it before
// anything waits on the pools. With goldPastCap at 0, spent gold pays nothing more.
Task<> DropResolver::ResolveDrops(Placement placement, Entity entity, float xp, float gold, DropItemStats drop) {
    return Resolve(placement, entity, xp, gold, 0, {&drop, 1});
}

// Most deaths only fill the hero's pools, or leave drops whose templates are loaded: then all is done before the call
// returns, and no task is made. A crowd that falls in one frame pays for its drops, not for a task for each death.
Task<> DropResolver::Resolve(std::optional<Placement> at, Entity entity, float xp, float gold, float goldPastCap,
                             std::span<const DropItemStats> drops) {
    try {
        // An entity without a place fails the resolution, not the caller.
        const Placement placement = at ? *at : OnNavMesh(entity);
        const LootPermit permit = LootPermit::Of(entity);
        if (permit.Permits(DropType::XpDrop)) {
            Task<> xpIn = XpPoolTracker()->AddValue(xp, placement, entity);
            if (!xpIn.IsCompletedSuccessfully()) {
                // False, since the gold has yet to be added. The list is copied because the span
                // only borrows it and the task may outlive its owner.
                return ResolveAfter(std::move(xpIn), false, placement, permit, entity, gold, goldPastCap,
                                    {drops.begin(), drops.end()});
            }
        }
        Task<> goldIn = AddGold(placement, permit, entity, gold, goldPastCap);
        if (!goldIn.IsCompletedSuccessfully()) {
            // True, so that the continuation does not take the same gold from the hero's remainder
            // twice.
            return ResolveAfter(std::move(goldIn), true, placement, permit, entity, gold, goldPastCap,
                                {drops.begin(), drops.end()});
        }
        return DropFromList(placement, permit, entity, drops);
    } catch (...) {
        // This is no coroutine, so a throw would reach the caller directly; here it becomes a
        // failed task, as in ResolveAfter.
        return TaskFromException(std::current_exception());
    }
}

Task<> DropResolver::ResolveAfter(Task<> pending, bool goldIsIn, Placement placement, LootPermit permit, Entity entity,
                                  float gold, float goldPastCap, std::vector<DropItemStats> drops) {
    co_await pending;
    if (!goldIsIn) co_await AddGold(placement, permit, entity, gold, goldPastCap);
    co_await DropFromList(placement, permit, entity, drops);
}

Task<> DropResolver::AddGold(const Placement& placement, const LootPermit& permit, Entity entity, float gold,
                             float goldPastCap) {
    // Checked before TakeGold, so that refused gold does not use up the hero's remainder.
    if (!permit.Permits(DropType::GoldDrop)) return {};
    const float paid = TakeGold(gold, goldPastCap);
    if (paid <= 0) return {};
    return GoldPoolTracker()->AddValue(paid, placement, entity);
}

Task<> DropResolver::DropFromList(const Placement& placement, const LootPermit& permit, Entity entity,
                                  std::span<const DropItemStats> drops) {
    // One roll serves the whole list.
    const float roll = GlobalRandom.Range(0.f, 100.f);
    const float healthShare = PlayerHealthShare();
    // The first entry that passes wins, so order matters: with chances 10 and 30, a roll of 5
    // takes the first and a roll of 20 the second. A refused type is passed over and the same roll
    // tries the next.
    const auto winner = std::ranges::find_if(drops, [&](const DropItemStats& drop) {
        return ChanceOf(drop, healthShare) >= roll && permit.Permits(drop.DropType);
    });
    if (winner == drops.end()) return {};

    // List gold is scaled here and does not go through TakeGold, so it leaves remainingGold as it
    // was.
    const int32_t amount =
        winner->DropType == DropType::GoldDrop
            ? Numeric::ToInt(static_cast<float>(winner->Value) * configuration.GoldDropSettings.GlobalMultiplier)
            : winner->Value;
    Entity created;
    if (factory.TryCreateDropNow(*winner, amount, placement, entity, created)) return {};
    return factory.CreateDrop(*winner, amount, placement, entity);
}

// Pays in full while the remainder lasts, then what was left plus goldPastCap. With 3 remaining, 5
// asked and 0.1 past the cap, the remainder falls to -2, 5 + (-2 + 0.1) = 3.1 is paid and the
// remainder is set to 0. Without a hero or progression there is no cap.
float DropResolver::TakeGold(float gold, float goldPastCap) const {
    const Entity hero = player.Entity();
    if (!hero.Exists() || !hero.Has<ProgressionStateComponent>()) return gold;
    float& remaining = player.Progression().remainingGold;
    remaining -= gold;
    if (remaining >= 0) return gold;
    const float paid = gold + (remaining + goldPastCap);
    remaining = 0;
    return paid;
}

// Without a hero or a usable maximum it counts as full health. The casts keep the division from
// truncating to 0.
float DropResolver::PlayerHealthShare() const {
    const Entity hero = player.Entity();
    const auto* health = hero.Exists() ? hero.TryGet<HealthComponent>() : nullptr;
    if (!health || health->maxHealth <= 0) return 1;
    return static_cast<float>(health->health) / static_cast<float>(health->maxHealth);
}

// The border itself counts as low health. With a border of 0.3 and a multiplier of 2, a health
// drop of chance 10 rises to 20 at a share of 0.3.
float DropResolver::ChanceOf(const DropItemStats& drop, float healthShare) const {
    const bool mercy = drop.DropType == DropType::HealthDrop && healthShare <= configuration.PlayerHpMercyBorder;
    return mercy ? drop.Chance * configuration.PlayerHpMercyMultiplier : drop.Chance;
}

}  // namespace Tarnwick
