#include "CombatFixture.h"
#include "battle/behaviours/generators/ProjectileGenerators.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/model/stats/WeaponStats.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

struct Layout {
    const char* name;
    Ref<AProjectileGeneratorDefinition> generator;
    int32_t bullets;
    float dispersion;
    bool absolute;
    /// Headings from the world's forward; the volley is aimed along +x, a quarter turn away.
    std::vector<std::string> shots;
};

class Generators : public CombatFixture {
protected:
    Generators() { SpawnPlayer({0, 0, -30}); }

    Ref<ProjectileStats> Stats(const Layout& layout) {
        const auto stats = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                 *registry.Resolve<IProjectileGeneratorFactory>());
        stats->BulletCount = layout.bullets;
        stats->DispersionAngle = layout.dispersion;
        stats->IsDirectionAbsolute = layout.absolute;
        stats->Speed = 5;
        stats->Generator = registry.Resolve<IProjectileGeneratorFactory>()->Create(layout.generator);
        return stats;
    }

    std::vector<std::string> Volley(const Layout& layout) {
        const auto stats = Stats(layout);
        const Entity shooter = SpawnEnemy({0, 0, 0});
        shooter.Add(DamagingComponent{3});
        factory->Calls.clear();
        stats->Generator->Trigger(shooter, stats, Vector3{1, 0, 0});
        return factory->Calls;
    }
};

TEST_F(Generators, EachSpreadLaysItsVolleyOutAsItsKindSays) {
    const auto shots = [](std::initializer_list<const char*> headings, bool explodes = false) {
        std::vector<std::string> calls;
        for (const char* heading : headings) calls.push_back(fmt::format("shot {} {}", heading, explodes));
        return calls;
    };
    // Three at 40 degrees apart; the fans lean half a step aside, the forward spread is even about the aim, and the
    // absolute one turns from the world's forward one way only.
    const Layout layouts[] = {
        {"forward", Make<ForwardProjectileGeneratorDefinition>(), 3, 40, false, shots({"70", "90", "110"})},
        {"fan", Make<FanProjectileGeneratorDefinition>(), 3, 40, false, shots({"30", "70", "110"})},
        {"fan of one", Make<FanProjectileGeneratorDefinition>(), 1, 40, false, shots({"90"})},
        {"firework", Make<FireworkProjectileGeneratorDefinition>(), 2, 40, false, shots({"50", "90"}, true)},
        {"absolute", Make<AbsoluteProjectileGeneratorDefinition>(), 4, 90, true, shots({"0", "22.5", "45", "67.5"})},
        {"none", Make<ForwardProjectileGeneratorDefinition>(), 0, 40, false, {}},
    };
    for (const Layout& layout : layouts) EXPECT_EQ(Volley(layout), layout.shots) << layout.name;
}

TEST_F(Generators, AHeadChargersVolleyHaltsAndCrossesOverWithoutTouchingWhatTookTheSlotOfASpentProjectile) {
    const auto stats = Stats({"curving", Make<CurvingProjectileGeneratorDefinition>(), 2, 40, false, {}});
    const auto curving = Cast<CurvingProjectileGenerator>(stats->Generator);
    const Entity shooter = SpawnEnemy({0, 0, 0});
    curving->Trigger(shooter, stats, Vector3{1, 0, 0});
    const auto& flying = manager.GetListFor<MovementComponent>();
    ASSERT_EQ(flying.Count(), 2);
    const std::vector<int32_t> shots(flying.EntityIds().begin(), flying.EntityIds().end());

    // The first is spent, and a bystander that moves takes its slot.
    manager.DeleteEntity(manager.GetEntity(shots.front()));
    const Entity bystander = Spawn({5, 0, 5}).Add(MovementComponent(Vector3{0, 0, 1}, 1));
    ASSERT_EQ(bystander.id, shots.front());
    curving->StopMyProjectiles(shooter.id);
    ASSERT_TRUE(bystander.Has<MovementComponent>());
    EXPECT_FALSE(manager.GetEntity(shots.back()).Has<MovementComponent>()) << "The volley halts.";
    curving->CurveMyProjectiles(shooter.id);
    EXPECT_EQ(bystander.Get<MovementComponent>().velocity, (Vector3{0, 0, 1}));
    EXPECT_TRUE(manager.GetEntity(shots.back()).Has<MovementComponent>()) << "It sets off again, crossed over.";
}

}  // namespace
}  // namespace Tarnwick::BattleTests
