// A range card of a melee weapon lengthens the blade itself: a demon that stands just beyond the sweep's own reach,
// but within the reach that the card gives, is cut once the hero holds the card, and never before.
#include <gtest/gtest.h>

#include "battle/abilities/AbilityApplicator.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

struct ReachCase {
    std::string_view weapon;
    std::string_view card;
    int32_t picks;   // How often the card is taken.
    float distance;  // Metres from the hero to the demon's centre.
};

/// The hero stands unhurt and still at the middle of a 30 m ground; one imp, which cannot fall, cannot walk and makes
/// no leap, stands at the case's distance.
class MeleeReachTest : public GameTablesBattle, public testing::WithParamInterface<ReachCase> {
protected:
    MeleeReachTest() { StartOnEmptyGround(GetParam().weapon); }

    void TakeCard() {
        const auto card = Row<AbilityDefinition>(GetParam().card);
        for (int32_t pick = 0; pick < GetParam().picks; ++pick) {
            registry->Resolve<IAbilityApplicator>()->ApplyOperations(card->Operations, "test");
        }
    }

    /// Whether the hero cuts an imp held at the case's distance within a few swings.
    bool CutsTheImp() {
        auto& cache = *registry->Resolve<IStatsCache>();
        const auto imp = Row<EnemyDefinition>("Imp");
        cache.InitEnemy(*imp);
        cache.Enemies.at(imp->Id)->MovementSpeed = 0;
        const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
        const Vector3 spot = hero.Get<PlacementComponent>().position + Vector3{GetParam().distance, 0, 0};
        const Entity demon = Await(registry->Resolve<IEntityFactory>()->CreateEnemy(cache.Enemies.at(imp->Id), 1, 1e6f,
                                                                                    {spot, Vector3{-1, 0, 0}}));
        const int32_t health = demon.Get<HealthComponent>().health;
        // The battle's opening takes about two seconds; two more give the hero two swings.
        for (int32_t frame = 0; frame < 4 * 60; ++frame) {
            demon.Get<PlacementComponent>().position = spot;
            demon.TryRemove<MovementComponent>();
            demon.TryRemove<UnitSpecialActionComponent>();
            RunFrames(1);
            if (!demon.Exists() || demon.Get<HealthComponent>().health < health) return true;
        }
        return false;
    }
};

TEST_P(MeleeReachTest, TheCardLengthensTheBlade) {
    TakeCard();
    EXPECT_TRUE(CutsTheImp()) << "With the card, an imp " << GetParam().distance << " m away is cut";
}

TEST_P(MeleeReachTest, WithoutTheCardTheImpIsOutOfReach) {
    EXPECT_FALSE(CutsTheImp()) << "Without the card, an imp " << GetParam().distance << " m away is out of reach";
}

// The sweep's blade reaches 2.8 m from the hero, and an imp's hurt box 0.55 m beyond its centre. The scythe swings from
// 2.8 m, 3.22 m with the card and 3.64 m with it twice: at 3.5 m only a blade that grew with the reach can cut. The
// sickles swing the same sweep from 2 m, 2.4 m with their card.
INSTANTIATE_TEST_SUITE_P(EachMeleeWeapon, MeleeReachTest,
                         testing::Values(ReachCase{"Scythe", "Scythe_Reach", 1, 3.15f},
                                         ReachCase{"Scythe", "Scythe_Reach", 2, 3.5f},
                                         ReachCase{"Sickles", "Sickles_Reach", 1, 2.3f}),
                         [](const auto& info) {
                             return std::string(info.param.weapon) + std::to_string(info.param.picks);
                         });

/// The censer's cards widen and quicken its smoke, and still do once the censer has evolved and burns its great smoke.
class CenserCardTest : public GameTablesBattle {
protected:
    CenserCardTest() {
        configuration->SkipPlayerCreation = false;
        ArmHero(*configuration, "Censer");
        LayGround(30);
        configuration->Enemies = Make<StageEnemiesDefinition>();
        configuration->Enemies->StageWaves = {Wave(1e6f, 1e6f, Spawn("Imp", 0))};
        CreateSession();
        session->Start();
        RunFrames(10);
    }
};

TEST_F(CenserCardTest, TheCardsHoldForTheEvolvedSmoke) {
    auto& applicator = *registry->Resolve<IAbilityApplicator>();
    const auto& cache = *registry->Resolve<IStatsCache>();
    const PlayerStats& hero = *cache.Player;
    const AuraStats& untouched = *cache.DefaultPlayer->EvoAuraStats1;
    applicator.ApplyOperations(Row<AbilityDefinition>("Censer_Reach")->Operations, "test");
    applicator.ApplyOperations(Row<AbilityDefinition>("Censer_Haste")->Operations, "test");
    applicator.ApplyOperations({Make<EvolveMinionOperation>()}, "test");
    RunFrames(2);
    ASSERT_EQ(hero.GetAuraStats(), hero.EvoAuraStats1) << "The evolved censer burns its great smoke";
    EXPECT_FLOAT_EQ(hero.GetAuraStats()->RangeMultiplier, untouched.RangeMultiplier * 1.15f);
    EXPECT_FLOAT_EQ(hero.GetAuraStats()->CycleDuration, untouched.CycleDuration * 0.88f);
}

}  // namespace
}  // namespace Tarnwick
