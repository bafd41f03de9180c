/*
 * Counts down each entry of a spawner, passes the time left to the HUD, and starts a summoning
 * when it reaches zero. Trigger finds the minion's stats by its family and hands them to
 * SpawnMinions, a coroutine that creates the minions one by one. Trigger does not await it, so a
 * summoning can outlast the frame that began it.
 */
#include "battle/systems/SpawnerSystem.h"

#include <cmath>

#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"

namespace Tarnwick {

namespace {

constexpr float FullTurn = 6.2831855f;

}  // namespace

SpawnerSystem::SpawnerSystem(IRunContext& context, IStatsCache& statsCache, IEntityFactory& entityFactory,
                             IPlayerLookup& playerLookup, IUIBattle& hud, IRandomProvider& random)
    : ACommonEntitySystem(context),
      statsCache(statsCache),
      entityFactory(entityFactory),
      playerLookup(playerLookup),
      hud(hud),
      random(random) {}

void SpawnerSystem::RunMethod(int32_t, MinionSpawnerComponent& spawner) {
    for (SpawnerData& entry : spawner.spawnerData) {
        const MinionSpawnerDefinition& definition = *entry.Definition;
        entry.timeLeft -= DeltaTime();
        // Told before the cooldown is added, so in the frame of a summoning the HUD gets zero or a
        // negative time.
        hud.AdvanceMinionTimer(definition.MinionDefinition, entry.timeLeft);
        if (entry.timeLeft > 0) continue;

        // At most one summoning per entry in a frame. With 0.01 s left, a frame of 0.03 s and a
        // cooldown of 5 s, the time goes to -0.02 and then to 4.98.
        Trigger(definition);
        // Added rather than set, so that a late frame does not push the later summons back.
        entry.timeLeft += definition.CoolDown;
    }
}

void SpawnerSystem::Trigger(const MinionSpawnerDefinition& definition) {
    const Ref<IMinionDefinition> minion = definition.MinionDefinition.Get();
    // The definition may be null and the family may have no stats; either way the error is logged
    // and the caller still adds the cooldown, so the next try comes a cooldown later.
    const Ref<MinionStats>* stats = minion ? statsCache.MinionsByFamilyId.Find(minion->Family) : nullptr;
    if (!stats) {
        Log::Error("Minion " + (minion ? minion->Name : std::string()) + " cannot be found in statscache.");
        return;
    }
    SpawnMinions(*stats, definition.amountToSpawn);
    if (!(*stats)->CantBeTargeted) hud.AddMinions((*stats)->Id, definition.amountToSpawn);
}

// The stats are taken by value, so that the coroutine holds its own Ref while it is suspended
// instead of pointing into the cache.
Task<> SpawnerSystem::SpawnMinions(Ref<MinionStats> stats, int32_t amount) {
    for (int32_t spawned = 0; spawned < amount; ++spawned) {
        // Looked up again for each minion, as the hero may be gone or have moved during the last
        // await.
        const Entity player = playerLookup.Entity();
        if (!player.Exists()) co_return;
        const float angle = random.NextFloat(0, FullTurn);
        const float distance = stats->KeepDistanceFromOwner;
        // The offset lies on a circle in the ground plane: at a distance of 2, angle 0 gives (2,
        // 0, 0) and a quarter turn gives about (0, 0, 2).
        const Vector3 offset{std::cos(angle) * distance, 0, std::sin(angle) * distance};
        // A minion's orientation is the way it faces: world +z.
        co_await entityFactory.CreateMinion(stats, {playerLookup.Position() + offset, Vector3::Forward}, player);
    }
}

}  // namespace Tarnwick
