// The records that exist once in a battle: the director's bookkeeping and the hero's progression.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Placement.h"
#include "battle/model/stats/AbilityTree.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/Recycler.h"

namespace Tarnwick {

struct QueuedEnemySpawn {
    int64_t EnemyId = 0;
    float AttackMul = 0;
    float HealthMul = 0;
    std::optional<Placement> OptionalPlacement;  // Otherwise the director picks a place.
    bool IsElite = false;
    bool IsBoss = false;
    bool IsObjectiveGuardian = false;
    bool IsEvent = false;
    bool IgnoreTeleport = false;

    QueuedEnemySpawn& MarkAsElite() { return Mark(IsElite); }
    QueuedEnemySpawn& MarkAsBoss() { return Mark(IsBoss); }
    QueuedEnemySpawn& MarkAsObjectiveGuardian() { return Mark(IsObjectiveGuardian); }
    QueuedEnemySpawn& MarkAsEvent() { return Mark(IsEvent); }
    QueuedEnemySpawn& MarkNotToTeleport() { return Mark(IgnoreTeleport); }

private:
    QueuedEnemySpawn& Mark(bool& flag) {
        flag = true;
        return *this;
    }
};

/// The director's queues of demons waiting to be placed: a wave fills them by the dozen and empties them again, block
/// by block, and the blocks come from the runtime's recycled memory.
using SpawnQueue = std::deque<QueuedEnemySpawn, Recycler::Allocator<QueuedEnemySpawn>>;

/// A live-ops enemy that may turn up in a regular wave.
struct RareEventSpawn {
    int64_t enemyId = 0;
    float chance = 0;
    int32_t spawnCount = 0;
    int32_t maxSpawns = 0;
    std::optional<float> plannedSpawnTime;
};

struct GameDirectorStateComponent : Object {
    Ref<ADirectorState> State;
    float runTime = 0;
    float waveTime = 0;
    float waveStartKills = 0;
    int32_t currentStageWaveIndex = 0;
    bool skipMinigame = false;
    int32_t aggregatedWaveIndex = 0;  // The wave as rewards and the display count it.
    float aggregatedWaveEndTime = 0;
    int64_t aggregatedWaveKillsAmount = 0;
    int64_t totalWantedKills = 0;
    int32_t enemyCount = 0;
    /// Counted enemies that went without being a kill since the director last looked, as a ghost that flew off: the
    /// director no longer counts them as spawned, so that a stretch that counts kills spawns others in their place.
    int32_t enemiesGoneUncounted = 0;
    SpawnQueue enemiesToSpawn;
    SpawnQueue spawnerEnemiesToSpawn;
    SpawnQueue enemiesFromEliteSpawn;
    std::vector<float> enemySpawnRates;
    float lastSpawnTime = 0;
    bool spawningInProgress = false;
    bool afterBattle = false;
    bool heistBattle = false;
    bool notRecalculateKills = false;
    float afterBattleTime = 0;
    bool eligibleAfterBattle = false;
    bool hasAfterBattle = false;
    float additionalAttackMultiplier = 1;
    float additionalHealthMultiplier = 1;
    float spawnSpeedMultiplier = 1;
    std::vector<RareEventSpawn> rareEnemies;
    // Each with the wave time at which it is due.
    std::deque<std::pair<float, Ref<EliteSpawn>>> queuedElites;
    std::deque<std::pair<float, Ref<IAnnouncement>>> announcements;
};

struct GoldRushStateComponent : Object {
    int32_t Wave = 0;
};

/// What ends in ToAdd waits for the progression system.
struct ProgressionStateComponent {
    int32_t xpToNextLevel = 0;
    int32_t reviveCount = 0;
    OrderedMap<Ref<IAbilityTree>, int32_t> abilities;  // The level in each tree.
    OrderedMap<int64_t, int32_t> enemyKillStats;
    OrderedMap<int64_t, int32_t> additionalCurrencies;
    OrderedMap<std::string, float> abilityCaps;
    OrderedMap<Ref<IAbilityTree>, std::vector<int32_t>> appliedAbilities;
    std::vector<Ref<IAbilityTree>> evolvedAbilities;
    std::vector<Ref<IAbilityTree>> evolutionsToAdd;
    int32_t evolutionsChoicesToAdd = 0;
    OrderedMap<int64_t, int32_t> objectiveDrops;
    Ref<IAbilityDefinition> preBattleBoost;
    int32_t level = 1;
    int32_t lastNewAbility = 0;
    bool basicAbilityGiven = false;
    bool initialAbilitiesRestored = false;
    float xp = 0;
    float xpToAdd = 0;
    int32_t kills = 0;
    int32_t killsToAdd = 0;
    float remainingGold = 0;
    float gold = 0;
    float goldToAdd = 0;
    int32_t eliteAbilitiesToAdd = 0;
    int32_t crateAbilitiesToAdd = 0;
    int32_t passiveAbilitiesToAdd = 0;
    int32_t activeAbilitiesCount = 0;
    int32_t passiveAbilitiesCount = 0;
    int32_t safesCollected = 0;
};

}  // namespace Tarnwick
