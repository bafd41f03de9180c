// Each of the hero's weapons, as the game's own tables and templates describe it, kills a demon that comes into reach.
#include <gtest/gtest.h>

#include "battle/abilities/AbilityApplicator.h"
#include "battle/director/DirectorStates.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

// Each test runs once per weapon name from the list at the bottom. The constructor reads the name
// to arm the hero, and sets everything up before the session is created and started.
class WeaponBattleTest : public GameTablesBattle, public testing::WithParamInterface<std::string_view> {
protected:
    WeaponBattleTest() {
        configuration->SkipPlayerCreation = false;
        ArmHero(*configuration, GetParam());

        // One imp at a time walks up to the hero, who stands still; nothing else fights.
        LayGround(40);
        configuration->Enemies = Make<StageEnemiesDefinition>();
        configuration->Enemies->StageWaves = {Wave(60, 1, Spawn("Imp", 1))};
        configuration->Enemies->SpawnDistance = 10;
        configuration->Enemies->MinSpawnDistance = 8;
        configuration->MaxEnemyDistance = 40;
        CreateSession();
        session->Start();
    }

    // Looked up afresh on each call, since the hero may still be none shortly after Start.
    Entity Hero() const { return registry->Resolve<IPlayerLookup>()->Entity(); }

    /// Steps the battle until the condition holds; false when the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        return StepUntil(
            [&] {
                // The update is part of the polled condition, so each check sees the state after
                // one more frame.
                session->Update(FrameTime::Delta());
                return condition();
            },
            seconds);
    }
};

TEST_P(WeaponBattleTest, TheHeroKillsAnImpThatComesIntoReach) {
    const bool killed = RunUntil(
        [&] {
            // The two counters are summed so that a kill counts whichever of them holds it at that
            // moment.
            const auto* progress = Hero().TryGet<ProgressionStateComponent>();
            return progress && progress->kills + progress->killsToAdd > 0;
        },
        40);
    EXPECT_TRUE(killed) << GetParam() << " killed nothing in 40 s";
    EXPECT_TRUE(Hero().Has<HealthComponent>()) << "The hero outlives one imp";
}

TEST_P(WeaponBattleTest, AnEvolvedWeaponTurnsTheSlashAndTheStaffFlameToTheirEvolvedLook) {
    // The hero and its visual may come some frames after Start; the lines below dereference both,
    // so the test stops without them.
    ASSERT_TRUE(RunUntil([&] { return !Hero().IsNone() && Hero().Has<AVisualComponent>(); }, 5));
    const auto visual = Cast<PlayerVisualComponent>(Hero().Get<AVisualComponent>());
    const auto slash =
        visual->FindInChildren<ScytheAttack>()->GetTransform()->Find("Slash")->GetComponent<ParticleEmitter>();
    const Color baseColor = slash->StartColor;
    // Looks only at active direct children of the hand, so a flame left there switched off does
    // not count.
    const auto flameNamed = [&](std::string_view name) {
        for (const auto& child : visual->HandPlace()->GetChildren()) {
            if (child->GetSceneObject()->IsActiveSelf() && child->GetSceneObject()->GetName().starts_with(name))
                return true;
        }
        return false;
    };
    // The condition never holds, so this just lets half a second pass; the false result is
    // expected.
    RunUntil([] { return false; }, 0.5f);
    // Tested both ways: the flame must burn for the staff and be absent for the other weapons.
    EXPECT_EQ(flameNamed("StaffFlame_Spectral"), GetParam() == "Staff") << "The staff burns in its element";

    const auto evolve = Make<EvolveMinionOperation>();
    registry->Resolve<IAbilityApplicator>()->ApplyOperations({evolve}, "test");
    RunUntil([] { return false; }, 0.5f);
    EXPECT_NE(slash->StartColor, baseColor) << "The slash takes the evolved colours";
    EXPECT_EQ(flameNamed("StaffFlame_Evolved"), GetParam() == "Staff");
    EXPECT_FALSE(flameNamed("StaffFlame_Spectral")) << "One flame at a time";
}

// The weapon's name ends the test's name, so it must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(EachWeapon, WeaponBattleTest, testing::Values("Scythe", "Staff", "Censer", "Sickles"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace Tarnwick
