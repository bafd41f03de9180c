#include <gmock/gmock.h>

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/systems/CheatSystem.h"
#include "battle/world/Targeting.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/stage/client/StageApi.h"
#include "support/battle/NoSelections.h"
#include "support/ecs/TestWorld.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick::BattleTests {
namespace {

class CheatOverlay : public InterfaceTest {
protected:
    CheatOverlay() {
        world.CreateLists<CollectingDropComponent, LyingDropComponent, EnemyBehaviourComponent, HealthComponent,
                          DamageSufferedComponent>();
        world.Manager.CreateSmallComponentList<GameDirectorStateComponent>();
        world.Manager.CreateEntity().Add(director);
        auto& registry = *world.Registry;
        registry.Register<TargetingMatrix>(Make<TargetingMatrix>());
        registry.Register<IPlayerLookup>(Make<PlayerLookup>());
        registry.Register<IBattleConfiguration>(Make<BattleConfiguration>());
        NoSelections::RegisterIn(registry);
        CheatSystemOverlay::Create(world.Scheduler.CreateSystem<CheatSystem>());
        TakeErrors();  // No stage service: the win is not tried here.
        Step();
    }
    ~CheatOverlay() override {
        CheatSystemOverlay::Destroy();
        CommonLocator::Reset();
    }

    TestWorld world{64};
    Ref<GameDirectorStateComponent> director = Make<GameDirectorStateComponent>();
};

TEST_F(CheatOverlay, ItsButtonsCanBeTappedAndRead) {
    const Entity enemy = world.Manager.CreateEntity().Add(EnemyBehaviourComponent{}).Add(HealthComponent(30, {}));
    Screenshot("cheat_overlay");
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());

    Tap("KILL ALL");
    EXPECT_EQ(enemy.Get<DamageSufferedComponent>().damageSuffered, 30);
    Tap("-TIME");
    EXPECT_EQ(director->runTime, 10);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
