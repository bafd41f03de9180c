// The circling wraiths cut what they pass: a demon that stands on their circle round the hero takes their damage, and
// the battle report counts it for them.
#include <gtest/gtest.h>

#include "battle/factories/IEntityFactory.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "battle/model/stats/AbilityTree.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// The hero, unhurt, on the main road's rules with the wraiths in its army and a wave that brings no demons of its own;
/// the test places one imp, which cannot fall, walk or leap, on the wraiths' circle.
class WraithTouch : public GameTablesBattle {
protected:
    WraithTouch() {
        auto road = AddRoadStage(9003, "Wraiths");
        road.Enemies->StageWaves = {Wave(1e6f, 1e6f, Spawn("Imp", 0))};
        wraith = Enlist(road.Setup.Loadout, "Wraith");
        road.Setup.StartingAbilityTrees = {road.Setup.Loadout.PlayerWeaponDefinition->WeaponTree.GetOrDefault()};
        OpenRoadStage(road.Setup);
        configuration->PlayerDefinition->Health = 1e6f;
        session->Start();
        RunFrames(10);
    }

    void Take(std::string_view tree, std::string_view ability) const {
        for (const auto& each : configuration->AbilityTrees) {
            if (each->Name != tree) continue;
            registry->Resolve<IAbilitySelector>()->SelectAbility(each, Row<AbilityDefinition>(ability));
            return;
        }
        FAIL() << "No tree " << tree;
    }

    Ref<MinionDefinition> wraith;
};

TEST_F(WraithTouch, ADemonOnTheirCircleIsCutAndTheReportCountsItForThem) {
    Take("Ghosts_Tree", "Ghosts_Unlock");
    auto& cache = *registry->Resolve<IStatsCache>();
    const auto imp = Row<EnemyDefinition>("Imp");
    cache.InitEnemy(*imp);
    cache.Enemies.at(imp->Id)->MovementSpeed = 0;
    const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
    const Vector3 spot = hero.Get<PlacementComponent>().position + Vector3{wraith->KeepDistanceFromOwner, 0, 0};
    const Entity demon = Await(registry->Resolve<IEntityFactory>()->CreateEnemy(cache.Enemies.at(imp->Id), 1, 1e6f,
                                                                                {spot, Vector3{-1, 0, 0}}));
    const StatisticKey theirs{AbilityType::Minion, wraith->Id};
    const auto& dealt = registry->Resolve<IStatisticManager>()->GetDamageDoneStatistics();
    // The wraiths come round in a few seconds; ten give them time to pass the imp more than once.
    for (int32_t frame = 0; frame < 10 * 60 && !dealt.Find(theirs); ++frame) {
        demon.Get<PlacementComponent>().position = spot;
        demon.TryRemove<MovementComponent>();
        demon.TryRemove<UnitSpecialActionComponent>();
        RunFrames(1);
    }
    const int32_t* cut = dealt.Find(theirs);
    ASSERT_TRUE(cut) << "The wraiths passed the imp for ten seconds and dealt it nothing";
    EXPECT_GT(*cut, 0);
}

}  // namespace
}  // namespace Tarnwick
