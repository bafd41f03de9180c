#include <gtest/gtest.h>

#include "battle/factories/PreBattleAnalysis.h"
#include "battle/model/StatsCache.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

TEST_F(BattleFixture, EnemiesThatShareAModelAreEachAnalysedAndTheirModelIsCountedOnce) {
    tables.Add<EnemyArchetypeDefinition>(1, "ImpKind");
    const auto wave = Make<RegularWaveDefinition>();
    for (const int64_t id : {1, 2}) {
        const auto imp = tables.Add<EnemyDefinition>(id, "Imp" + std::to_string(id));
        imp->Archetype = 1;
        imp->PrefabAsset = "Enemy_Imp";
        EnemyWaveSpawn spawn;
        spawn.Enemy = id;
        wave->Enemies.push_back(spawn);
    }
    configuration->Enemies = Make<StageEnemiesDefinition>();
    configuration->Enemies->StageWaves = {wave};

    const auto analysis = PreBattleAnalysis::AnalyzeConfiguration(*configuration, *hud);
    ASSERT_EQ(analysis->enemiesFound.size(), 2u) << "Each needs stats of its own.";
    const auto single = Make<PreBattleAnalysis>();
    single->Prepare("Enemy_Imp", 100);
    EXPECT_EQ(analysis->assetsToPreload.at("Enemy_Imp").Count, single->assetsToPreload.at("Enemy_Imp").Count);
}

TEST_F(BattleFixture, EveryEnemyThatAnotherCanSpawnHasItsStatsAndEachIsMadeOnce) {
    // The caller's nested actions raise a brood; the brood's first aura hit calls a herald; the herald's death calls
    // the caller again.
    std::vector<Ref<EnemyDefinition>> enemies;
    const auto enemyWithArchetype = [&](int64_t id) {
        const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, "Kind" + std::to_string(id));
        enemies.push_back(tables.Add<EnemyDefinition>(id, "Enemy" + std::to_string(id)));
        enemies.back()->Archetype = id;
        return archetype;
    };
    const auto spawning = [](int64_t id) {
        const auto reaction = Make<SpawnEnemyReactionDefinition>();
        reaction->EnemyDefinition = id;
        return reaction;
    };
    const auto brood = Make<SpawnEnemySpecialActionDefinition>();
    brood->EnemyToSpawn = 2;
    const auto inner = Make<MultipleSpecialActionDefinition>();
    inner->ActionDefinitions = {brood};
    const auto outer = Make<MultipleSpecialActionDefinition>();
    outer->ActionDefinitions = {Make<ChargeSpecialActionDefinition>(), inner};
    enemyWithArchetype(1)->SpecialAction = outer;
    enemyWithArchetype(2)->ReactionsOnFirstAuraHit = {spawning(3)};
    enemyWithArchetype(3)->ReactionsOnDeath = {spawning(1)};
    CreateSession();

    auto& cache = *registry->Resolve<IStatsCache>();
    const size_t known = cache.Enemies.size();
    cache.InitEnemy(*enemies.front());
    EXPECT_EQ(cache.Enemies.size(), known + 3);
    for (const int64_t id : {1, 2, 3}) EXPECT_TRUE(cache.Enemies.contains(id)) << id;
}

}  // namespace
}  // namespace Tarnwick
