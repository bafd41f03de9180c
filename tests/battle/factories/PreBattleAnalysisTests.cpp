#include <gtest/gtest.h>

#include "battle/factories/PreBattleAnalysis.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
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

}  // namespace
}  // namespace Tarnwick
