#include "CombatFixture.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Reactions : public CombatFixture {};

TEST_F(Reactions, MinionsRaisedOneAfterAnotherRiseWhereTheirSourceLastStood) {
    registry.Resolve<IStatsCache>()->Minions[5] = MinionKind();
    const auto definition = Make<SpawnMinionReactionDefinition>();
    definition->MinionDefinition = 5;
    definition->Amount = 3;
    definition->HealthMultiplier = 1;
    const auto reaction =
        registry.Resolve<IUnitEventReactionFactory>()->Create(Ref<IUnitEventReactionDefinition>(definition));
    SpawnPlayer({});
    const Entity source = SpawnEnemy({2, 0, 3});
    factory->HoldMinions = true;

    ASSERT_TRUE(reaction->React(source));
    source.Get<PlacementComponent>().position = {4, 0, 5};
    factory->ReleaseMinion();
    // The source is gone while the last one is made, and another stands in its slot.
    manager.DeleteEntity(source);
    ASSERT_EQ(Spawn({9, 0, 9}).id, source.id);
    factory->ReleaseMinion();
    factory->ReleaseMinion();
    EXPECT_THAT(factory->Calls, ElementsAre("minion 2 3", "minion 4 5", "minion 4 5"));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
