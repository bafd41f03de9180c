// The stats records of one battle. Abilities change the live ones; the default ones stay as they were built, for
// percent-of-default changes.
#pragma once

#include "battle/model/stats/UnitStats.h"
#include "ecs/IECSService.h"

namespace Tarnwick {

class StatsCache final : public virtual IECSService {
public:
    StatsCache(IBattleConfiguration& configuration, IStatusFactory& statuses, IUnitEventReactionFactory& reactions,
               IProjectileGeneratorFactory& generators, IUnitSpecialActionFactory& specialActions,
               IMinionLogicFactory& minionLogics, IEnemyLogicFactory& enemyLogics)
        : configuration(configuration),
          factories{statuses, reactions, generators, specialActions, minionLogics, enemyLogics} {}

    /// From the configuration. The others read the hero's stats, so this comes first.
    void InitPlayer();
    void InitMinion(const IMinionDefinition& definition);
    /// Also adds every enemy that this one can spawn.
    void InitEnemy(const IEnemyDefinition& definition);
    void InitHex(const IHexDefinition& definition);
    void InitLootsplosion(LootsplosionType type, const ILootsplosionDefinition& definition);

    Ref<PlayerStats> Player;
    Ref<PlayerStats> DefaultPlayer;
    OrderedMap<int64_t, Ref<MinionStats>> Minions;
    OrderedMap<std::string, Ref<MinionStats>> MinionsByName;
    OrderedMap<std::string, Ref<MinionStats>> MinionsByFamilyName;
    OrderedMap<int64_t, Ref<MinionStats>> MinionsByFamilyId;
    OrderedMap<int64_t, Ref<MinionStats>> DefaultMinions;
    OrderedMap<std::string, Ref<MinionStats>> DefaultMinionsByName;
    OrderedMap<std::string, Ref<MinionStats>> DefaultMinionsByFamilyName;
    OrderedMap<int64_t, Ref<MinionStats>> DefaultMinionsByFamilyId;
    OrderedMap<int64_t, Ref<EnemyStats>> Enemies;
    OrderedMap<std::string, Ref<EnemyStats>> EnemiesByName;
    OrderedMap<int64_t, Ref<HexStats>> Hexes;
    OrderedMap<std::string, Ref<HexStats>> HexesByName;
    OrderedMap<std::string, Ref<HexStats>> DefaultHexesByName;
    /// The curse mark's explosion, by evolution.
    OrderedMap<int64_t, Ref<IUnitEventReaction>> HexOptionalReactionsOnDeath;
    OrderedMap<LootsplosionType, Ref<LootsplosionStats>> Lootsplosions;

    Event<Ref<PlayerStats>> OnPlayerAdded;
    Event<Ref<MinionStats>> OnMinionAdded;
    Event<Ref<LootsplosionStats>> OnLootsplosionAdded;
    /// Raised by the session once it has filled the cache.
    Event<> OnCacheInitialized;

private:
    void AddSpawnsOf(const Ref<IUnitSpecialActionDefinition>& action);
    void AddSpawned(const Selection<IEnemyDefinition>& enemy);

    IBattleConfiguration& configuration;
    StatsFactories factories;
};

}  // namespace Tarnwick
