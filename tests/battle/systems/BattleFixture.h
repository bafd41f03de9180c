// A small battle world for the tests of single systems: the lists that the systems read, the battle's services, a few
// ways to make units and their stats, and a clock that runs only the systems a test adds.
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "RecordingHud.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/IAnimatedVisual.h"
#include "battle/world/Targeting.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "support/ecs/TestWorld.h"
#include "support/scene/SceneFixture.h"
#include "support/tables/TestTables.h"

namespace Tarnwick::BattleTests {

/// A point within a thousandth of a metre of `expected`.
MATCHER_P(Near, expected, "") {
    return Vector3::Distance(arg, expected) < 1e-3f;
}

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down what it is told to play, one line a call, such as "state 1" or "walk 2".
class RecordingAnimator final : public Component, public IAnimatedVisual {
public:
    void SetAnimationState(int32_t state) override { Calls.push_back(fmt::format("state {}", state)); }
    void SetVelocityRatio(float ratio) override { Calls.push_back(fmt::format("ratio {}", ratio)); }
    void SetWalkSpeed(float walkSpeed) override { Calls.push_back(fmt::format("walk {}", walkSpeed)); }
    void SetAttackSpeed(float attackSpeed) override { Calls.push_back(fmt::format("attack {}", attackSpeed)); }
    void PauseAnimation() override { Calls.push_back("pause"); }
    void UnpauseAnimation() override { Calls.push_back("unpause"); }

    std::vector<std::string> Calls;
};

/// A new object of that class, changed by `edit`: a bonus or a definition in one expression.
template <class T, class Edit>
Ref<T> MakeWith(Edit edit) {
    auto object = Make<T>();
    edit(*object);
    return object;
}

/// A set bonus whose effect is a number of the set's settings, the growth of that number that two of them give, and a
/// way to read it.
struct NumberBonus {
    Ref<IGearBonusBattle> Bonus;
    std::function<float()> Read;
    float GrowthOfTwo = 0;
};

/// Gives each bonus twice to a set's factory, and checks the growth of its number.
template <class SetFactory>
void ExpectNumberBonuses(SetFactory& factory, const std::vector<NumberBonus>& bonuses) {
    for (const NumberBonus& row : bonuses) {
        const float before = row.Read();
        factory.SetupBonus(row.Bonus);
        factory.SetupBonus(row.Bonus);
        EXPECT_NEAR(row.Read() - before, row.GrowthOfTwo, 1e-5f) << TypeOf(*row.Bonus).Name();
    }
}

class BattleFixture : public SceneFixture {
protected:
    BattleFixture();
    ~BattleFixture() override;

    /// Adds a system to the clock; it runs at every Step.
    template <class T>
    T& AddSystem(float fixedTimeStep = 0) {
        return *world.Scheduler.CreateSystem<T>(fixedTimeStep);
    }
    /// Runs the systems that were added, as one frame of that many seconds.
    void Step(float seconds = 1.0f / 60) { world.Scheduler.Run(seconds); }

    Entity Spawn(Vector3 position, Vector3 orientation = Vector3::Forward);
    /// The hero, and the player lookup's from now on.
    Entity SpawnPlayer(Vector3 position, const Ref<PlayerStats>& stats = nullptr);
    Entity SpawnEnemy(Vector3 position, bool onNavmesh = true, int32_t health = 10);
    /// Owned by the hero unless told otherwise.
    Entity SpawnMinion(Vector3 position, const Ref<MinionStats>& stats, Entity owner = Entity::None);
    Entity SpawnDrop(Vector3 position);

    /// A visual at the entity's place, with a recording animator, and its own speeds.
    Ref<AVisualComponent> GiveVisual(Entity entity, Ref<AVisualComponent> visual = nullptr);
    RecordingAnimator& AnimatorOf(Entity entity);

    Ref<PlayerStats> PlayerKind(const std::function<void(PlayerDefinition&, PlayerWeaponDefinition&)>& edit = {});
    Ref<MinionStats> MinionKind(const std::function<void(MinionDefinition&)>& edit = {});
    Ref<EnemyStats> EnemyKind();

    Vector3 PositionOf(Entity entity) const { return entity.Get<PlacementComponent>().position; }

    TestTables tables;
    TestWorld world{2000};
    IEntityManager& manager = world.Manager;
    IConfigurator& registry = *world.Registry;
    Ref<BattleConfiguration> configuration = Make<BattleConfiguration>();
    Ref<PlayerLookup> playerLookup = Make<PlayerLookup>();
    /// What the screen shows; nothing is known of it until a test says so.
    Ref<ScreenFootprint> footprint = Make<ScreenFootprint>();
    Ref<BattleEventController> events = Make<BattleEventController>();
    Ref<TargetingMatrix> matrix = Make<TargetingMatrix>();
    Ref<Targeting> targeting = Make<Targeting>(*matrix);
    Ref<RecordingHud> hud = Make<RecordingHud>();

    /// What a stats record is built with.
    StatsFactories Factories() const;

private:
    void CreateLists();
    void RegisterServices();
};

}  // namespace Tarnwick::BattleTests
