/*
 * Checks how heals and regeneration change a unit's health, and what health bars and floating
 * numbers make of it. Tests put components on entities, run frames with Step, then read back the
 * components or the calls a recording bar took down. A heal waits on its unit as a
 * HealthHealedComponent until a step applies it, while regeneration keeps its entries by source in
 * one component and pays out on ticks. The fixture starts with the systems for both, and the bar
 * tests add theirs on top.
 */
#include "CombatFixture.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/Module.h"
#include "battle/systems/HealingSystems.h"
#include "battle/systems/KnockbackSystem.h"
#include "data/assets/Module.h"
#include "framework/core/IManager.h"
#include "platform/assets/Assets.h"

namespace Tarnwick::BattleTests {
namespace {

class Healing : public CombatFixture {
protected:
    Healing() {
        // One tick a second: the healths expected below are counted in ticks of this length.
        configuration->HealthRegenTickInterval = 1;
        AddSystem<HealthRegenerationSystem>();
        AddSystem<HealingSystem>();
    }

    Entity Unit(int32_t health, int32_t maxHealth) {
        return Spawn({}).Add(HealthComponent(health, maxHealth, EntityElement{})).Add(SideComponent{PlayerSide});
    }
    static void Heal(Entity unit, int32_t amount) { unit.AddOrCombine(HealthHealedComponent{amount}); }
    static HealthRegenerationComponent Regeneration(const std::string& source, float share, float duration = 0) {
        HealthRegenerationComponent regeneration;
        // A duration of 0 leaves the timed flag false, so the entry runs on without an end; a
        // positive one sets it.
        regeneration.Regenerations[source] = {duration, share, duration > 0};
        return regeneration;
    }
};

TEST_F(Healing, AHealStopsAtMaximumHealthAndTheLaterOfTwoWins) {
    const Entity hurt = Unit(95, 100);
    Heal(hurt, 20);
    const Entity twice = Unit(50, 100);
    Heal(twice, 7);
    // Combining replaces the waiting amount instead of summing it: 50 ends at 55, not at 62 or 57.
    Heal(twice, 5);
    Step();

    EXPECT_EQ(hurt.Get<HealthComponent>().health, 100);
    EXPECT_EQ(twice.Get<HealthComponent>().health, 55);
    EXPECT_FALSE(hurt.Has<HealthHealedComponent>());
}

// A heal's number is only a show: one that cannot be shown, here a template that is no heal's number, is logged and
// the frame's other heals go on as a number shown in a task of its own would let them.
TEST_F(Healing, ANumberThatFailsToShowLeavesTheFramesOtherHealsAsTheyAre) {
    RegisterBattleHud();
    RegisterAssetManagers();
    for (const auto& manager : Assets::Instantiate("AssetManagers")->GetComponents<IManager>()) {
        Await(manager->Initialize());
    }
    AddTemplates("BasicHealFadeout: {DamageFadeOut: {}}");
    // Spawns the wrong kind of number under the heal number's ID and hands it back, so the pool
    // already holds it when the heals below ask for theirs.
    pools->Despawn(Await(pools->SpawnAsync<DamageFadeOut>(HealFadeOut::ID, Vector3::Zero)));
    std::vector<Entity> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(Unit(10, 100));
        GiveVisual(units.back());
        Heal(units.back(), 5);
    }
    Step();
    for (const Entity unit : units) {
        EXPECT_EQ(unit.Get<HealthComponent>().health, 15);
        EXPECT_FALSE(unit.Has<HealthHealedComponent>());
    }
    const auto errors = TakeErrors();
    // One error for each unit shows that the first failure did not cut the frame short. The assert
    // also keeps front() from being called on an empty list.
    ASSERT_EQ(errors.size(), units.size());
    EXPECT_NE(errors.front().find("HealFadeOut"), std::string::npos) << errors.front();
}

TEST_F(Healing, AUnitWithoutHealthKeepsItsHealForLater) {
    // Spawned without a HealthComponent, so there is nothing to apply the heal to and it must stay
    // on the entity.
    const Entity fallen = Spawn({});
    Heal(fallen, 5);
    Step();
    EXPECT_TRUE(fallen.Has<HealthHealedComponent>());
}

TEST_F(Healing, RegenerationCarriesTheFractionToTheNextTick) {
    const Entity unit = Unit(0, 10);
    unit.Add(Regeneration("AbilityRegen", 0.25f));
    std::vector<int32_t> healths;
    for (int tick = 0; tick < 4; ++tick) {
        Step(1);
        healths.push_back(unit.Get<HealthComponent>().health);
    }
    // A tick is worth 0.25 * 10 = 2.5. The first gives 2 and keeps 0.5, the second makes 3 of it,
    // and so on; rounding each tick down by itself would end at 8 instead of 10.
    EXPECT_THAT(healths, ElementsAre(2, 5, 7, 10));
}

TEST_F(Healing, RegenerationKeepsItsGridWhateverTheFrames) {
    const Entity unit = Unit(0, 100);
    unit.Add(Regeneration("AbilityRegen", 0.01f));
    std::vector<int32_t> healths;
    for (const float frame : {0.1f, 0.5f, 0.5f, 2.5f, 0.1f, 0.1f}) {
        Step(frame);
        healths.push_back(unit.Get<HealthComponent>().health);
    }
    // Ticks at 0.1, 1.1, 2.1 and 3.1 s: the long frame runs one tick, the next frame the one it missed.
    EXPECT_THAT(healths, ElementsAre(1, 1, 2, 3, 4, 4));
}

TEST_F(Healing, ATickAddsToAHealOfTheSameFrame) {
    const Entity unit = Unit(10, 100);
    unit.Add(Regeneration("AbilityRegen", 0.02f));
    Heal(unit, 30);
    // The first frame already ticks, for 0.02 * 100 = 2, so health goes 10 + 30 + 2 = 42. Were the
    // tick combined like a second heal, one of the two amounts would be lost.
    Step();
    EXPECT_EQ(unit.Get<HealthComponent>().health, 42);

    Heal(unit, 8);
    Step(1);
    EXPECT_EQ(unit.Get<HealthComponent>().health, 52);
}

TEST_F(Healing, ATimedRegenerationStatusEndsWithItsDurationAndOthersStay) {
    const Entity unit = Unit(0, 100);
    const auto timed = Status<HealthRegenStatusDefinition>(2.5f, [](auto& regen) {
        regen.Source = "vampire_bloodSip";
        regen.PercentsPerTick = 10;
    });
    timed->AddSelfToEntity(unit);
    // The status and this entry share one component under different sources, hence AddOrCombine,
    // which must keep both.
    unit.AddOrCombine(Regeneration("AbilityRegen", 0.01f));
    // Six ticks in all: 2 * 11 + 4 * 1 = 26.
    for (int second = 0; second < 6; ++second) Step(1);

    // The ticks at 1 and 2 s fall within the status's 2.5 s and heal 11; the four after it heal 1.
    EXPECT_EQ(unit.Get<HealthComponent>().health, 26);
    const auto& regenerations = unit.Get<HealthRegenerationComponent>().Regenerations;
    EXPECT_FALSE(regenerations.Find("vampire_bloodSip"));
    EXPECT_TRUE(regenerations.Find("AbilityRegen"));
}

TEST_F(Healing, ARegenerationWithNoEntryLeftIsRemoved) {
    const Entity unit = Unit(0, 100);
    unit.Add(Regeneration("shaman_poisoner", 0.1f, 0.5f));
    Step(0.3f);
    // Brings the time to 0.6 s, past the entry's 0.5 s. As it was the sole entry, the whole
    // component must go with it.
    Step(0.3f);
    EXPECT_FALSE(unit.Has<HealthRegenerationComponent>());
}

TEST_F(Healing, ABarFollowsHealthShieldAndPlaceAndHidesWhenHealthIsGone) {
    AddSystem<HealthBarUpdatingSystem>();
    const Entity unit = Spawn({1, 2, 3}).Add(HealthComponent(40, 50, EntityElement{}));
    const auto bar = Make<RecordingBar>();
    const auto timer = Make<RecordingBar>();
    unit.Add(HealthBarAnchorComponent{bar, timer});
    // The bar is told these two numbers the other way round: 20, 5 here arrives as "shield 5 20".
    unit.Add(ShieldComponent{{nullptr, 10}, 20, 5});
    Step();
    EXPECT_THAT(bar->Calls, ElementsAre("shield 5 20", "health 40 50", "at 1 2 3"));

    // Cleared so that the next check sees the second frame's calls alone.
    bar->Calls.clear();
    unit.Remove<HealthComponent>();
    Step();
    EXPECT_THAT(bar->Calls, ElementsAre("hide"));
    EXPECT_THAT(timer->Calls, ElementsAre("hide"));
}

TEST_F(Healing, ABarIsToldOnceAFrameHoweverManyPassesAStepCutsItInto) {
    AddSystem<HealthBarUpdatingSystem>();
    AddSystem<KnockbackSystem>(0.005f);  // Due three times within the frame.
    const Entity unit = Spawn({1, 2, 3}).Add(HealthComponent(40, 50, EntityElement{}));
    const auto bar = Make<RecordingBar>();
    // No timer this time: a bar has to work without one.
    unit.Add(HealthBarAnchorComponent{bar, nullptr});
    Step();
    // One call of each kind; an update in each of the passes would repeat the pair.
    EXPECT_THAT(bar->Calls, ElementsAre("health 40 50", "at 1 2 3"));

    bar->Calls.clear();
    // Runs the scheduler's tagged systems without a Step, so the bar system has to be among them
    // to be heard here.
    world.Scheduler.RunTaggedOutOfSequence(1.0f / 60, 1);
    EXPECT_THAT(bar->Calls, ElementsAre("health 40 50", "at 1 2 3")) << "A paused battle's bars follow it too.";
}

}  // namespace
}  // namespace Tarnwick::BattleTests
