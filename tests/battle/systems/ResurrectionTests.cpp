/*
 * Runs the resurrection step on units that are already knocked out, and checks when they stand up,
 * where, with what health and what the HUD hears of it. The fixture puts the hero at the origin
 * and adds the systems; KnockedOutMinion builds a minion in the state that a knock-out leaves, and
 * Step moves the time on. Standing up takes two stages: the timer runs out and the visual returns,
 * then after further steps the health comes back and ResurrectionComponent goes. The last test
 * uses the same fixture for the step that deletes marked entities.
 */
#include "CombatFixture.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/systems/ResurrectionSystem.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "battle/systems/TrashSystem.h"

namespace Tarnwick::BattleTests {
namespace {

class Resurrection : public CombatFixture {
protected:
    // The hero stands at the origin, so the positions that the tests expect can be read as offsets
    // from the hero.
    Resurrection() {
        registry.CreateAndRegister<IMinionFormationGuide>();
        AddSystem<TargetingTreeSystem>();
        AddSystem<ResurrectionSystem>();
        player = SpawnPlayer({});
        GiveVisual(player);
    }

    // Builds the knocked-out state by hand: no health component, a hidden visual and a running
    // timer. `edit` runs after the defaults and before the spawn, so it can override the id and
    // the health as well. The id 42 is what the HUD lines carry.
    Entity KnockedOutMinion(float seconds, const std::function<void(MinionStats&)>& edit = {}) {
        const auto kind = MinionKind();
        kind->Id = 42;
        kind->Health = 30;
        if (edit) edit(*kind);
        const Entity minion = SpawnMinion({5, 0, 0}, kind);
        minion.Remove<HealthComponent>();
        GiveVisual(minion)->GetSceneObject()->SetActive(false);
        minion.Add(ResurrectionComponent(seconds, 0));
        return minion;
    }

    Entity player;
};

TEST_F(Resurrection, TheHudHearsOnceASecondAndTheMinionStandsUpAtZero) {
    const Entity minion = KnockedOutMinion(3.5f, [](MinionStats& stats) { stats.ResurrectsInPlace = true; });
    const auto bar = Make<RecordingBar>();
    minion.Add(HealthBarAnchorComponent{bar});
    React(minion, &IUnitReactions::ReactionsOnSpawn, "spawn");
    // Seven half-second frames use up the 3.5 seconds exactly, leaving 3, 2.5, 2, 1.5, 1, 0.5 and
    // 0. The HUD hears of 3, 2.5, 1.5 and 0.5 but not of 2 and 1, and at 0 it gets the
    // resurrection instead of a timer value.
    for (int frame = 0; frame < 7; ++frame) Step(0.5f);

    EXPECT_THAT(hud->Calls,
                ElementsAre("AdvanceMinionTimer 42 3", "AdvanceMinionTimer 42 2.5", "AdvanceMinionTimer 42 1.5",
                            "AdvanceMinionTimer 42 0.5", "MinionResurrected 42"));
    EXPECT_TRUE(minion.Get<AVisualComponent>()->GetSceneObject()->IsActiveSelf());
    // At zero the minion is visible but still resurrecting, and has no health component yet.
    EXPECT_EQ(minion.Get<ResurrectionComponent>().state, ResurrectionState::Resurrecting);
    EXPECT_TRUE(Vector3::Approximately(PositionOf(minion), {5, 0, 0}));
    EXPECT_FALSE(minion.Has<HealthComponent>());

    // The second stage ends within these two frames. Only then do the health, full at the kind's
    // 30, and the health bar return.
    Step(0.5f);
    Step(0.5f);
    EXPECT_FALSE(minion.Has<ResurrectionComponent>());
    ASSERT_TRUE(minion.Has<HealthComponent>());
    EXPECT_EQ(minion.Get<HealthComponent>().health, 30);
    EXPECT_EQ(minion.Get<HealthComponent>().maxHealth, 30);
    EXPECT_THAT(bar->Calls, ElementsAre("health 30 30", "show"));
    // ElementsAre demands exactly one spawn line, so a second run of the reactions would fail
    // here.
    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("spawn {}", minion.id)));
}

TEST_F(Resurrection, AMinionStandsUpBesideTheHeroTowardsTheNearestEnemy) {
    SpawnEnemy({0, 0, 10});
    const Entity minion = KnockedOutMinion(0.1f);
    // One step of 0.2 runs past the 0.1 second timer. The minion fell at {5, 0, 0} and the enemy
    // is at {0, 0, 10}, so {0, 0, 1} is one unit from the hero on the line to the enemy.
    Step(0.2f);

    EXPECT_TRUE(Vector3::Approximately(PositionOf(minion), {0, 0, 1}));
}

TEST_F(Resurrection, WithNoEnemyAMinionStandsUpAtItsPlaceInTheSwarm) {
    // A distance of 2 from the owner puts the formation slot on a circle of radius 2 around the
    // hero, which the last check measures from the origin.
    const Entity minion = KnockedOutMinion(0.1f, [](MinionStats& stats) { stats.KeepDistanceFromOwner = 2; });
    Step(0.2f);

    ASSERT_TRUE(minion.Has<MinionFormationSlotComponent>());
    EXPECT_TRUE(Vector3::Approximately(PositionOf(minion), minion.Get<MinionFormationSlotComponent>().targetPosition));
    EXPECT_NEAR(Vector3::Distance(PositionOf(minion), {}), 2, 1e-4f);
}

TEST_F(Resurrection, ARespawningPropStandsUpWhereItBrokeWithItsHealth) {
    DestructibleDefinition definition;
    definition.Health = 12;
    const auto stats = Make<DestructibleStats>(definition);
    // The prop is given no health component, so the 12 checked below has to come from its stats.
    const Entity prop = Spawn({3, 0, 3}).Add(DestructibleBehaviourComponent{stats});
    GiveVisual(prop)->GetSceneObject()->SetActive(false);
    prop.Add(ResurrectionComponent(1, 0));
    // Two half-second frames use up the one-second timer and two more cover the second stage.
    for (int frame = 0; frame < 4; ++frame) Step(0.5f);

    // The timer lines are for minions; a prop counts down without a word to the HUD.
    EXPECT_THAT(hud->Calls, IsEmpty());
    ASSERT_TRUE(prop.Has<HealthComponent>());
    EXPECT_EQ(prop.Get<HealthComponent>().maxHealth, 12);
    EXPECT_TRUE(prop.Get<AVisualComponent>()->GetSceneObject()->IsActiveSelf());
}

TEST_F(Resurrection, TheTrashStepPoolsTheVisualsAndDeletesTheMarked) {
    AddSystem<TrashSystem>();
    const Entity kept = SpawnEnemy({1, 0, 0});
    const Entity marked = SpawnEnemy({2, 0, 0});
    // Both visuals are kept in variables because the marked entity is gone after the step and
    // can't be asked for its own.
    const auto visual = GiveVisual(marked);
    const auto keptVisual = GiveVisual(kept);
    marked.MarkForDeletion();
    Step();

    EXPECT_FALSE(marked.Exists());
    EXPECT_TRUE(kept.Exists());
    EXPECT_FALSE(visual->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(keptVisual->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
