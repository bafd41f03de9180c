// What deaths bring onto the field comes from the pools that the loading filled: a rich demon's death that overflows
// the gold pool, or a blast that fells a crowd and scatters their souls, builds nothing in the frame.
#include <gtest/gtest.h>

#include "battle/combat/DropResolver.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/StatsCache.h"
#include "battle/model/components/DropComponents.h"
#include "data/assets/Poolable.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// A stage of the main road's rules, made as the battle screen makes it, with a wave of imps, and the army of the
/// family of the minion named.
class LossPools : public GameTablesBattle {
protected:
    explicit LossPools(const std::string& minion = "Skeleton") {
        auto road = AddRoadStage(9001, "Loss");
        BattleSetup& setup = road.Setup;
        const auto enemies = road.Enemies;
        const auto stage = Cast<StageDefinition>(setup.Stage);
        // The road's stages pay their gold so.
        stage->GoldDropSettings.MapDropLimit = 120;
        stage->GoldDropSettings.Thresholds = {{1, Row<DropDefinition>("Coin")->Id},
                                              {10, Row<DropDefinition>("CoinPile")->Id}};
        enemies->StageWaves = {Wave(600, 1, Spawn("Imp", 3))};
        Enlist(setup.Loadout, minion);
        OpenRoadStage(setup);
    }
};

TEST_F(LossPools, AFullMapOfEachPoolsCommonestDropIsBuiltAhead) {
    for (const DropPoolSettings* settings : {&configuration->XpDropSettings, &configuration->GoldDropSettings}) {
        const DropPoolState pool(*settings);
        ASSERT_FALSE(pool.settings.empty());
        ASSERT_GT(pool.mapLimit, 20) << "A limit this low would not show the pool being filled past the analysis.";
        const std::string& key = pool.settings.front().second.DropPrefabAsset;
        const size_t before = SceneObjects();
        std::vector<Ref<Poolable>> field;
        for (int32_t drop = 0; drop < pool.mapLimit; ++drop) {
            field.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
        }
        EXPECT_EQ(SceneObjects(), before) << key << ": a full map of it was built in the battle.";
        for (const auto& drop : field) pools->Despawn(drop);
    }
}

TEST_F(LossPools, TheBossBurstIsBuiltAhead) {
    const size_t before = SceneObjects();
    Await(pools->SpawnAsync<Poolable>(configuration->BossDeathEffectAssetKey, Vector3::Zero));
    EXPECT_EQ(SceneObjects(), before);
}

TEST_F(LossPools, TheWholeArmyThatTheAnalysisExpectsIsBuiltAhead) {
    const auto& analysis = *pools->PreloadAnalysis;
    ASSERT_FALSE(analysis.minionsFound.empty());
    for (const auto& minion : analysis.minionsFound) {
        for (const std::string& key : {std::string(minion->PrefabAsset), std::string(minion->HealthBarAsset)}) {
            const auto* demand = analysis.assetsToPreload.Find(key);
            ASSERT_TRUE(demand) << key;
            const size_t before = SceneObjects();
            std::vector<Ref<Poolable>> army;
            for (int32_t unit = 0; unit < demand->Made; ++unit) {
                army.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
            }
            EXPECT_EQ(SceneObjects(), before) << key << ": a summon or a resurrection builds it in the battle.";
            for (const auto& unit : army) pools->Despawn(unit);
        }
    }
}

/// An army of zombies alone, each of whose kills may raise a skeleton.
class RaisedPools : public LossPools {
protected:
    RaisedPools() : LossPools("Zombie") {}
};

TEST_F(RaisedPools, TheSkeletonsThatZombiesRaiseHaveTheirStatsAndACrowdOfEachBodyBuiltAhead) {
    const auto skeleton = Row<MinionDefinition>("Skeleton");
    const auto& analysis = *pools->PreloadAnalysis;
    EXPECT_TRUE(std::ranges::any_of(analysis.minionsFound, [&](const auto& minion) { return minion == skeleton; }));
    EXPECT_TRUE(registry->Resolve<IStatsCache>()->Minions.contains(skeleton->Id)) << "A raise would find no stats.";
    // They stand until killed: on a long stage far more of them than of the skeleton family's own pool.
    for (const std::string& key : {std::string(skeleton->PrefabAsset), std::string(skeleton->PrefabAssetEvolved),
                                   std::string(skeleton->HealthBarAsset)}) {
        const size_t before = SceneObjects();
        std::vector<Ref<Poolable>> raised;
        for (int32_t unit = 0; unit < 64; ++unit)
            raised.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
        EXPECT_EQ(SceneObjects(), before) << key << ": a raise builds it in the battle.";
        for (const auto& unit : raised) pools->Despawn(unit);
    }
}

TEST_F(LossPools, DeathsThatSpillAPoolLayTheirDropsBeforeTheCallReturns) {
    session->Start();
    RunFrames(1);
    registry->Resolve<IPlayerLookup>()->Progression().remainingGold = 1000;
    auto& manager = *registry->Resolve<IEntityManager>();
    auto& resolver = *registry->Resolve<DropResolver>();
    const auto& lying = manager.GetListFor<LyingDropComponent>();
    const int32_t before = lying.Count();
    const Entity fallen = manager.CreateEntity().Add(PlacementComponent::From(Placement{}));
    for (int32_t death = 0; death < 20; ++death) {
        // A coin's worth each, the first tier's threshold: every death drops one.
        const Task<> drops = resolver.ResolveDrops(fallen, 0, 1, {});
        EXPECT_TRUE(drops.IsCompletedSuccessfully()) << death;
    }
    EXPECT_EQ(lying.Count(), before + 20);
}

TEST_F(LossPools, AnObjectGivenBackTwiceIsHandedOutToOneOwner) {
    const std::string key = DropPoolState(configuration->GoldDropSettings).settings.front().second.DropPrefabAsset;
    const auto coin = Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero));
    pools->Despawn(coin);
    pools->Despawn(coin);
    pools->ReturnToPoolWithoutDisable(coin);
    pools->DespawnSoon(coin);
    EXPECT_EQ(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)), coin);
    EXPECT_NE(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)), coin);
}

TEST_F(LossPools, WhatIsGivenBackSoonGoesAFewAtATimeUnlessASpawnNeedsIt) {
    const std::string key = DropPoolState(configuration->GoldDropSettings).settings.front().second.DropPrefabAsset;
    // Taken until one is built: the pool is empty.
    std::vector<Ref<Poolable>> field;
    for (const size_t idle = SceneObjects(); SceneObjects() == idle && field.size() < 1000;) {
        field.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
    }
    const auto count = std::ssize(field);
    for (const auto& coin : field) pools->DespawnSoon(coin);
    const auto shown = [&] {
        return std::ranges::count_if(field, [](const auto& coin) { return coin->GetSceneObject()->IsActiveSelf(); });
    };
    EXPECT_EQ(shown(), count) << "Nothing goes back in the frame that gives it.";
    pools->DespawnDue(3);
    EXPECT_EQ(shown(), count - 3);
    EXPECT_FALSE(field[2]->GetSceneObject()->IsActiveSelf()) << "The oldest go first.";

    // The three that went back are taken again, and the pool is empty once more.
    for (int32_t coin = 0; coin < 3; ++coin) Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero));
    EXPECT_EQ(shown(), count);

    const size_t before = SceneObjects();
    const auto taken = Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero));
    EXPECT_EQ(SceneObjects(), before) << "A spawn took back what waited rather than building one.";
    EXPECT_TRUE(std::ranges::find(field, taken) != field.end());
    EXPECT_EQ(shown(), 4) << "The three taken again, and the one that the spawn took back and handed out.";
}

TEST_F(LossPools, WhatIsDestroyedWhileItWaitsIsPassedOver) {
    const std::string key = DropPoolState(configuration->GoldDropSettings).settings.front().second.DropPrefabAsset;
    std::vector<Ref<Poolable>> field;
    for (int32_t coin = 0; coin < 12; ++coin) field.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
    for (const auto& coin : field) pools->DespawnSoon(coin);
    // Among the first to go, and among those whose memory the going of the first ones asks for.
    DestroyNow(field[1]->GetSceneObject());
    DestroyNow(field[6]->GetSceneObject());

    pools->DespawnDue(12);
    for (size_t coin = 0; coin < field.size(); ++coin) {
        if (coin == 1 || coin == 6) continue;
        EXPECT_FALSE(field[coin]->GetSceneObject()->IsActiveSelf()) << coin;
    }
    // The ten that went back are handed out again, newest first; the destroyed ones never.
    for (size_t coin = field.size(); coin-- > 0;) {
        if (coin == 1 || coin == 6) continue;
        EXPECT_EQ(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)), field[coin]) << coin;
    }
}

}  // namespace
}  // namespace Tarnwick
