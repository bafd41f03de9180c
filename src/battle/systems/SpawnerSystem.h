// Summons minions round the hero on each spawner's timer. A late frame does not shift the later summons. The battle
// owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class SpawnerSystem final : public ACommonEntitySystem<MinionSpawnerComponent> {
public:
    SpawnerSystem(IRunContext& context, IStatsCache& statsCache, IEntityFactory& entityFactory,
                  IPlayerLookup& playerLookup, IUIBattle& hud, IRandomProvider& random);

protected:
    void RunMethod(int32_t entityId, MinionSpawnerComponent& spawner) override;

private:
    void Trigger(const MinionSpawnerDefinition& definition);
    /// One after the other, each on a random side of the hero at the minion's distance from it.
    Task<> SpawnMinions(Ref<MinionStats> stats, int32_t amount);

    IStatsCache& statsCache;
    IEntityFactory& entityFactory;
    IPlayerLookup& playerLookup;
    IUIBattle& hud;
    IRandomProvider& random;
};

}  // namespace Tarnwick
