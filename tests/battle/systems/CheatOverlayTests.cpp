#include <gmock/gmock.h>

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/systems/CheatSystem.h"
#include "battle/world/Targeting.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/stage/client/StageApi.h"
#include "support/ecs/TestWorld.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick::BattleTests {
namespace {

class NoSelections final : public IAbilitySelector, public IAbilityPoolsProvider, public IPreBattleBoostSelector {
public:
    int32_t SelectAbility(const Ref<IAbilityTree>&) override { return 0; }
    int32_t SelectAbility(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&) override { return 0; }
    void RerollAbilities(std::vector<ClassicAbilityOffer>&) override {}
    void RerollAbilities(std::vector<AbilityOffer>&, RerollSource) override {}
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>&) override {}
    std::vector<AbilityOffer> GetEliteChestAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetCrateAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t) override { return {}; }
    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override { return {}; }
    void SelectBoost(const Ref<IAbilityDefinition>&) override {}
};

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
        const auto selections = Make<NoSelections>();
        registry.Register<IAbilitySelector>(selections);
        registry.Register<IAbilityPoolsProvider>(selections);
        registry.Register<IPreBattleBoostSelector>(selections);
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
