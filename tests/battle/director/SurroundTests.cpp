// A hundred demons closing in from every side end in a packed ring round the hero, and at full load none stands inside
// another: the crowd keeps every pair apart while the whole horde presses on one point.
#include <gtest/gtest.h>

#include "battle/behaviours/UnitTools.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/Random.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

constexpr int32_t DemonCount = 100;

/// The hero, unhurt, stands still at the middle of a 30 m ground with the scythe; the imps cannot fall.
class Surrounded : public GameTablesBattle {
protected:
    Surrounded() {
        StartOnEmptyGround("Scythe");
        auto& cache = *registry->Resolve<IStatsCache>();
        const auto imp = Row<EnemyDefinition>("Imp");
        cache.InitEnemy(*imp);
        RandomStream random;
        random.Seed(5);
        auto& factory = *registry->Resolve<IEntityFactory>();
        for (int32_t i = 0; i < DemonCount; ++i) {
            const Vector3 position = Hero() + Vector3::FromXZ(random.OnUnitCircle() * random.Range(5.0f, 12.0f));
            demons.push_back(Await(factory.CreateEnemy(cache.Enemies.at(imp->Id), 1, 1e6f, {position, Vector3::Zero})));
        }
    }

    Vector3 Hero() const { return registry->Resolve<IPlayerLookup>()->Entity().Get<PlacementComponent>().position; }

    /// The least distance between two demons' centres, as a share of the sum of their radii. Demons that the hero's
    /// blows throw back are moved by the battle, not the crowd, and are left out while they fly.
    float ClosestPair() const {
        float closest = Math::Infinity;
        for (size_t i = 0; i < demons.size(); ++i) {
            const NavigationAgent* first = UnitTools::AgentOf(demons[i]);
            if (demons[i].Has<KnockbackComponent>()) continue;
            for (size_t j = 0; j < i; ++j) {
                if (demons[j].Has<KnockbackComponent>()) continue;
                const NavigationAgent* second = UnitTools::AgentOf(demons[j]);
                const float distance = Vector2::Distance(first->GetTransform()->GetPosition().XZ(),
                                                         second->GetTransform()->GetPosition().XZ());
                closest = std::min(closest, distance / (first->Radius + second->Radius));
            }
        }
        return closest;
    }

    int32_t DemonsWithin(float metres) const {
        int32_t count = 0;
        for (const Entity demon : demons) {
            count += Vector3::Distance(demon.Get<PlacementComponent>().position, Hero()) < metres ? 1 : 0;
        }
        return count;
    }

    std::vector<Entity> demons;
};

TEST_F(Surrounded, AHundredDemonsRingTheHeroWithoutStandingInEachOther) {
    RunFrames(8 * 60);
    float closest = Math::Infinity;
    for (int32_t frame = 0; frame < 2 * 60; ++frame) {
        RunFrames(1);
        if (frame % 10 == 0) closest = std::min(closest, ClosestPair());
    }
    for (const Entity demon : demons) ASSERT_TRUE(demon.Exists() && UnitTools::AgentOf(demon));
    // A demon presses on one in its way until their centres are 0.85 of their radii apart, and the rear presses on it
    // in turn: the closest pair stands at about 0.7.
    EXPECT_GT(closest, 0.6f) << "Two demons stand more than two fifths inside each other";
    EXPECT_GE(DemonsWithin(4), 40) << "The horde has closed in";
}

}  // namespace
}  // namespace Tarnwick
