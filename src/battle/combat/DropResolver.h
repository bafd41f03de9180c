// Decides what a death, a broken prop or an objective leaves behind. Experience and gold gather in pools, which leave a
// drop only when they hold enough for one.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/components/DropComponents.h"
#include "ecs/IEntityManager.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// Meters one of the hero's pools. Kills may pour into a pool while an earlier drop is still being made, so every
/// step changes it by differences.
class DropPoolTracker final : public WorldMember {
public:
    using Pool = DropPoolState DropPoolsStateComponent::*;

    DropPoolTracker(Pool pool, IPlayerLookup& player, IEntityFactory& factory)
        : pool(pool), player(player), factory(factory) {}

    Task<> AddValue(float value, Placement placement, Entity source);
    /// Empties the pool without drops, and answers what it held.
    float DumpAndClear();
    bool IsEmpty() const;

private:
    /// Read afresh each time, so the director may replace a pool.
    DropPoolState& State() const;
    /// The whole overflow, and what the tiers held with it, as one drop.
    Task<> DropOverflow(float total, Placement placement, Entity source);
    Task<> DropOverflowLater(float total, Placement placement, Entity source);
    /// Adds to the tier, and drops from it if it is full.
    Task<> PropagateValue(float value, size_t tier, Placement placement, Entity source);
    /// Drops from the full tier until it is no longer full, passing the rest up to the next.
    Task<> SpillOver(size_t tier, Placement placement, Entity source);
    /// SpillOver as a task, from where the pool stands, once a drop has to wait for its template.
    Task<> SpillOverLater(size_t tier, Placement placement, Entity source);
    /// Takes what was passed up to the next tier from this one once the next has taken it.
    Task<> TakeAfter(Task<> passing, size_t tier, float passed);
    /// As SpawnDrop, at once, into `left`; false, and nothing done, when the drop has to wait for its template.
    bool TrySpawnDropNow(const DropItemStats& drop, float value, const Placement& placement, Entity source,
                         float& left);
    /// Answers the fraction that the drop does not carry.
    Task<float> SpawnDrop(DropItemStats drop, float value, Placement placement, Entity source);

    Pool pool;
    IPlayerLookup& player;
    IEntityFactory& factory;
};

class DropResolver final : public virtual IECSService, public WorldMember {
public:
    DropResolver(IConfigurator& world, IEntityFactory& factory, IPlayerLookup& player, INavMeshLocator& navMesh,
                 IBattleConfiguration& configuration);

    /// On the walkable ground nearest to the entity. At most one item of the list drops. What can be laid at once is
    /// laid before the call returns, and the task is then complete; the list is copied only when it has to wait.
    Task<> ResolveDrops(Entity entity, float xp, float gold, const std::vector<DropItemStats>& drops);
    Task<> ResolveDrops(Placement placement, Entity entity, float xp, float gold, std::vector<DropItemStats> drops);
    Task<> ResolveDrops(Placement placement, Entity entity, float xp, float gold, DropItemStats drop);

    /// Made on first use over the hero's pools. The director drops one to start its pool afresh.
    Ref<DropPoolTracker> XpPoolTracker();
    Ref<DropPoolTracker> GoldPoolTracker();
    void SetXpPoolTracker(Ref<DropPoolTracker> tracker) { xpPoolTracker = std::move(tracker); }
    void SetGoldPoolTracker(Ref<DropPoolTracker> tracker) { goldPoolTracker = std::move(tracker); }

private:
    /// What a dying entity's loot limits let through. Read before the first wait, for the entity may be gone after it.
    struct LootPermit {
        std::optional<DropTypeSet> allowed;
        std::optional<DropTypeSet> disabled;

        static LootPermit Of(Entity entity);
        bool Permits(DropType type) const;
    };

    /// `goldPastCap` is what still drops once the stage's gold is spent.
    /// Without `at`, on the walkable ground nearest to the entity. A failure is the task's.
    Task<> Resolve(std::optional<Placement> at, Entity entity, float xp, float gold, float goldPastCap,
                   std::span<const DropItemStats> drops);
    /// The rest of Resolve once one of the hero's pools has to wait: the gold, unless it is in, and the list's drop.
    Task<> ResolveAfter(Task<> pending, bool goldIsIn, Placement placement, LootPermit permit, Entity entity,
                        float gold, float goldPastCap, std::vector<DropItemStats> drops);
    Task<> AddGold(const Placement& placement, const LootPermit& permit, Entity entity, float gold, float goldPastCap);
    /// Rolls once for the whole list and makes its winner.
    Task<> DropFromList(const Placement& placement, const LootPermit& permit, Entity entity,
                        std::span<const DropItemStats> drops);
    /// Takes the gold from what the stage has left to give.
    float TakeGold(float gold, float goldPastCap) const;
    float ChanceOf(const DropItemStats& drop, float healthShare) const;
    float PlayerHealthShare() const;
    Placement OnNavMesh(Entity entity) const;

    IEntityFactory& factory;
    IPlayerLookup& player;
    INavMeshLocator& navMesh;
    IBattleConfiguration& configuration;
    Ref<DropPoolTracker> xpPoolTracker;
    Ref<DropPoolTracker> goldPoolTracker;
};

/// Keeps the objective drops for which the world had no room, to be made later.
class DropRecovery final : public virtual IECSService {
public:
    void SetDropRecoveryEntity(Entity entity) { recovery = entity; }
    void ScheduleForRecovery(const DropItemStats& drop, int32_t value, const Placement& placement, Entity source) {
        recovery.Get<DropRecoveryComponent>().dropsToRecover.push_back({drop, value, placement, source});
    }

private:
    Entity recovery;
};

}  // namespace Tarnwick
