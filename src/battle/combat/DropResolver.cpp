#include "battle/combat/DropResolver.h"

#include <algorithm>
#include <optional>

#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IConfigurator.h"
#include "platform/scene/Random.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

/// What a dying entity's loot limits let through. Read before the first wait, for the entity may be gone after it.
struct LootPermit {
    std::optional<std::vector<DropType>> allowed;
    std::optional<std::vector<DropType>> disabled;

    static LootPermit Of(Entity entity) {
        const auto* limit = entity.Exists() ? entity.TryGet<LimitLootComponent>() : nullptr;
        if (!limit) return {};
        return {limit->allowedLoot, limit->disabledLoot};
    }

    bool Permits(DropType type) const {
        if (allowed && std::ranges::find(*allowed, type) == allowed->end()) return false;
        return !disabled || std::ranges::find(*disabled, type) == disabled->end();
    }
};

}  // namespace

DropResolver::DropResolver(IConfigurator& world, IEntityFactory& factory, IPlayerLookup& player,
                           INavMeshLocator& navMesh, IBattleConfiguration& configuration)
    : factory(factory), player(player), navMesh(navMesh), configuration(configuration) {
    JoinWorldOf(world);
}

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
    placement.position = navMesh.GetNearestNavMeshPosition(placement.position);
    return placement;
}

// The resolution is the task itself: a crowd that falls in one frame makes one task for each death, not two.
Task<> DropResolver::ResolveDrops(Entity entity, float xp, float gold, std::vector<DropItemStats> drops) {
    return Resolve(std::nullopt, entity, xp, gold, 0.1f, std::move(drops));
}

Task<> DropResolver::ResolveDrops(Placement placement, Entity entity, float xp, float gold,
                                  std::vector<DropItemStats> drops) {
    return Resolve(placement, entity, xp, gold, 0.1f, std::move(drops));
}

Task<> DropResolver::ResolveDrops(Placement placement, Entity entity, float xp, float gold, DropItemStats drop) {
    return Resolve(placement, entity, xp, gold, 0, {std::move(drop)});
}

Task<> DropResolver::Resolve(std::optional<Placement> at, Entity entity, float xp, float gold, float goldPastCap,
                             std::vector<DropItemStats> drops) {
    // Found in the task, which takes an entity without a place as its own failure.
    const Placement placement = at ? *at : OnNavMesh(entity);
    const LootPermit permit = LootPermit::Of(entity);
    if (permit.Permits(DropType::XpDrop)) co_await XpPoolTracker()->AddValue(xp, placement, entity);

    if (permit.Permits(DropType::GoldDrop)) {
        const float paid = TakeGold(gold, goldPastCap);
        if (paid > 0) co_await GoldPoolTracker()->AddValue(paid, placement, entity);
    }

    // One roll serves the whole list.
    const float roll = GlobalRandom.Range(0.f, 100.f);
    const float healthShare = PlayerHealthShare();
    const auto winner = std::ranges::find_if(drops, [&](const DropItemStats& drop) {
        return ChanceOf(drop, healthShare) >= roll && permit.Permits(drop.DropType);
    });
    if (winner == drops.end()) co_return;

    const int32_t amount =
        winner->DropType == DropType::GoldDrop
            ? Numeric::ToInt(static_cast<float>(winner->Value) * configuration.GoldDropSettings.GlobalMultiplier)
            : winner->Value;
    co_await factory.CreateDrop(*winner, amount, placement, entity);
}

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

float DropResolver::PlayerHealthShare() const {
    const Entity hero = player.Entity();
    const auto* health = hero.Exists() ? hero.TryGet<HealthComponent>() : nullptr;
    if (!health || health->maxHealth <= 0) return 1;
    return static_cast<float>(health->health) / static_cast<float>(health->maxHealth);
}

float DropResolver::ChanceOf(const DropItemStats& drop, float healthShare) const {
    const bool mercy = drop.DropType == DropType::HealthDrop && healthShare <= configuration.PlayerHpMercyBorder;
    return mercy ? drop.Chance * configuration.PlayerHpMercyMultiplier : drop.Chance;
}

}  // namespace Tarnwick
