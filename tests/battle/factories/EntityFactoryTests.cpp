/*
 * Checks what the entity factory puts on the enemies, minions and areas it creates, and when it
 * declines to finish one. The fixture registers small templates and creates a session; its helpers
 * add definitions to the tables and turn them into the stats that the factory takes. Each test
 * then awaits a creation and reads the components of the new entity. Start times are measured on
 * the session's clock, so some tests move that clock first to tell a time counted from now from
 * one counted from zero.
 */
#include <gtest/gtest.h>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/DropResolver.h"
#include "battle/combat/HitResolver.h"
#include "battle/factories/EntityFactory.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/model/StatsCache.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/UnitVisuals.h"
#include "ecs/Configurator.h"
#include "ecs/EntityManager.h"
#include "ecs/IEntitySystemScheduler.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

// Holds the factory under test and the entity manager it fills, both taken from the session's
// registry. The template names are the ones that the tests give as prefab assets and as the
// telegraph's visual, so a renamed template must be renamed there too.
class EntityFactoryTest : public BattleFixture {
protected:
    EntityFactoryTest() {
        RegisterBattleVisuals();
        AddTemplates(R"(
Imp: {EnemyVisualComponent: {}}
Bones: {MinionVisualComponent: {}}
Brute: {EnemyVisualComponent: {}, BossDeath: {}}
Scorch: {AoeVisualComponent: {}}
Warning: {TelegraphAreaVisual: {}}
)");
        CreateSession();
        factory = registry->Resolve<IEntityFactory>();
        manager = registry->Resolve<IEntityManager>();
    }

    // Adds an archetype and an enemy under the same id, then has the cache build the stats from
    // them. The archetype has to be in the tables before InitEnemy, because the enemy only names
    // it by id.
    Ref<EnemyStats> Enemy(const std::string& prefab, bool quickThinking, bool ignoreRespawn) {
        const int64_t id = nextId++;
        const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, prefab + "Kind");
        archetype->Health = 101;
        archetype->DisableInitialThinkingCooldown = quickThinking;
        archetype->IgnoreRespawn = ignoreRespawn;
        const auto enemy = tables.Add<EnemyDefinition>(id, prefab);
        enemy->Archetype = id;
        enemy->PrefabAsset = prefab;
        auto& cache = *registry->Resolve<IStatsCache>();
        cache.InitEnemy(*enemy);
        return cache.Enemies.at(id);
    }

    // Builds the stats straight from a new definition, without the cache. By default the area has
    // neither a telegraph nor optional data. The attack timing of 1 and the duration of 3 are what
    // the expected times in the telegraph test are counted from.
    Ref<AoeStats> Area(std::optional<AoeIndicator> indicator = {}, Ref<IAoeOptionalData> data = {}) {
        const auto definition = tables.Add<AoeDefinition>(nextId++, "Scorch");
        definition->OptionalData = std::move(data);
        definition->PrefabAsset = "Scorch";
        definition->AttackTiming = 1;
        definition->VisualDuration = 3;
        definition->Indicator = std::move(indicator);
        return Make<AoeStats>(*definition, *registry->Resolve<IStatusFactory>());
    }

    // An owner with just a side, a place and empty reactions; the area tests need no health or
    // visual on it.
    Entity Owner() {
        const Entity owner = manager->CreateEntity();
        owner.Add(SideComponent{EnemySide});
        owner.Add(PlacementComponent{});
        owner.Add(UnitReactionsComponent{Make<AReactiveStats>()});
        return owner;
    }

    Ref<IEntityFactory> factory;
    Ref<IEntityManager> manager;
    // Shared by enemies, minions and areas, so no two definitions made by these helpers get the
    // same id.
    int64_t nextId = 1;
};

TEST_F(EntityFactoryTest, AnEnemyGetsItsScaledHealthAndTheComponentsOfItsKind) {
    // Moves the clock off zero, so that a cooldown ending at 0.2 shows that it was set from the
    // current time.
    registry->Resolve<IEntitySystemScheduler>()->Run(0.2f);
    // The health of 101 times 1.5 is 151.5, and the fraction is dropped: 151. The 2 before it is
    // the scaling multiplier, which is stored on the behaviour and does not touch the health.
    const Entity imp = Await(factory->CreateEnemy(Enemy("Imp", true, true), 2, 1.5f, {{1, 0, 2}, {0, 0, 1}}));
    EXPECT_EQ(imp.Get<HealthComponent>().health, 151);
    EXPECT_EQ(imp.Get<HealthComponent>().maxHealth, 151);
    EXPECT_EQ(imp.Get<SideComponent>().side, EnemySide);
    EXPECT_EQ(imp.Get<EnemyBehaviourComponent>().scalingMultiplier, 2);
    EXPECT_FLOAT_EQ(imp.Get<DisabledCooldownComponent>().endTime, 0.2f);
    EXPECT_FALSE(imp.Has<HealthBarAnchorComponent>());
    EXPECT_FALSE(imp.Has<ReteleportComponent>());
    EXPECT_FALSE(imp.Has<CameraVisibilityComponent>());
    EXPECT_EQ(imp.Get<AVisualComponent>()->Entity, imp);

    const Entity brute = Await(factory->CreateEnemy(Enemy("Brute", false, false), 1, 1, {}));
    EXPECT_EQ(brute.Get<CameraVisibilityComponent>().Type, CameraVisibilityComponent::EntityType::Boss);
    EXPECT_TRUE(brute.Has<ReteleportComponent>());
    // Without the quick-thinking flag the first cooldown may end up to a second after the clock's
    // 0.2, so only the bounds can be checked.
    const float thinking = brute.Get<DisabledCooldownComponent>().endTime;
    EXPECT_GE(thinking, 0.2f);
    EXPECT_LE(thinking, 1.2f);
}

// The battle reads a minion's orientation as the flat way it faces, and turns its body to look along it: a summoned
// minion is given a random one as a direction, a minion that stands in a scene keeps the yaw of its Euler angles.
TEST_F(EntityFactoryTest, AMinionFacesItsOrientationAndKeepsItAsAFlatDirection) {
    const auto definition = tables.Add<MinionDefinition>(nextId++, "Bones");
    definition->PrefabAsset = "Bones";
    auto& cache = *registry->Resolve<IStatsCache>();
    cache.InitMinion(*definition);
    const auto bones = cache.Minions.at(definition->Id);
    // Compares both the stored orientation and the way the body looks, since either could be right
    // while the other is wrong.
    const auto expectFacing = [](Entity minion, Vector3 facing) {
        const Vector3 orientation = minion.Get<PlacementComponent>().orientation;
        EXPECT_NEAR(Vector3::Distance(orientation, facing), 0, 1e-4f)
            << orientation.x << " " << orientation.y << " " << orientation.z;
        const Vector3 looks = minion.Get<AVisualComponent>()->GetTransform()->GetForward();
        EXPECT_NEAR(Vector3::Distance(looks, facing), 0, 1e-4f) << looks.x << " " << looks.y << " " << looks.z;
    };

    // Several random directions, so that a body left at some fixed facing does not pass by luck.
    for (int32_t summoned = 0; summoned < 4; ++summoned) {
        const Vector3 facing = UnitTools::RandomYaw();
        EXPECT_EQ(facing.y, 0);
        EXPECT_NEAR(facing.Length(), 1, 1e-5f);
        expectFacing(Await(factory->CreateMinion(bones, {{1, 0, 2}, facing}, Entity::None)), facing);
    }
    const auto standing = Await(pools->SpawnAsync<MinionVisualComponent>("Bones", {}));
    // A yaw of 90 degrees turns world +z to +x, which is Right. Read as a direction, the same
    // numbers would point straight up.
    expectFacing(Await(factory->CreateMinionFromGameObject(standing, bones, {{3, 0, 3}, {0, 90, 0}}, Entity::None)),
                 Vector3::Right);
    // One that stands unturned faces world +z, as its body does.
    const auto unturned = Await(pools->SpawnAsync<MinionVisualComponent>("Bones", {}));
    // Zero angles are a valid yaw, though as a direction the zero vector would point nowhere.
    expectFacing(Await(factory->CreateMinionFromGameObject(unturned, bones, {{4, 0, 4}, {}}, Entity::None)),
                 Vector3::Forward);
}

// A world that keeps no list of bars' anchors nor of returns to the arena, for a demon that needs neither: the
// creation asks ahead only for the lists there are.
TEST_F(EntityFactoryTest, AnEnemyIsMadeInAWorldWithoutTheListsOfComponentsItDoesNotTake) {
    const auto world = Configurator::Create();
    // The lists made below leave out those for bar anchors, returns to the arena and camera
    // visibility, which the imp in the first test does not have either.
    auto& bare = *world->CreateAndRegister<IEntityManager, EntityManager>(16);
    bare.CreateComponentList<EnemyBehaviourComponent>();
    bare.CreateComponentList<AttackStatsAccessor>();
    bare.CreateComponentList<PlacementComponent>();
    bare.CreateComponentList<UnitReactionsComponent>();
    bare.CreateComponentList<HealthComponent>();
    bare.CreateComponentList<SideComponent>();
    bare.CreateComponentList<AnimationSpeedComponent>();
    bare.CreateComponentList<DisabledCooldownComponent>();
    bare.CreateComponentList<DamageResistanceComponent>();
    bare.CreateComponentList<AVisualComponent>();
    // Entities go into the bare world, while the other services are borrowed from the fixture's
    // session.
    const auto bareFactory = Make<EntityFactory>(
        bare, *registry->Resolve<IGamePoolManager>(), *registry->Resolve<IRunContext>(),
        *registry->Resolve<IUIBattle>(), *registry->Resolve<IHitResolver>(), *registry->Resolve<IBattleConfiguration>(),
        *registry->Resolve<INavMeshLocator>(), *registry->Resolve<IObjectiveLogicFactory>(),
        *registry->Resolve<IPlayerLookup>(), *registry->Resolve<IStatsCache>(), *registry->Resolve<IDropRecovery>());

    // The second flag, ignoring respawn, matters here: an enemy without it gets a
    // ReteleportComponent, for which this world has no list.
    const auto imp = Enemy("Imp", true, true);
    // The second round uses the same factory and lists again, now that they already hold an enemy.
    for (int32_t round = 0; round < 2; ++round) {
        const Entity enemy = Await(bareFactory->CreateEnemy(imp, 1, 1, {}));
        EXPECT_EQ(enemy.Get<HealthComponent>().health, 101);
        EXPECT_EQ(enemy.Get<SideComponent>().side, EnemySide);
    }
    EXPECT_EQ(bare.GetListFor<HealthComponent>().Count(), 2);
    world->Dispose();
}

TEST_F(EntityFactoryTest, AnAreaWaitsForItsTelegraph) {
    // With the clock at 10, the telegraph's 0.5 delays the start to 10.5; the first attack follows
    // 1 later at 11.5, and the area expires 3 after the start, at 13.5.
    registry->Resolve<IEntitySystemScheduler>()->Run(10);
    const auto stats = Area(AoeIndicator{.AppearDuration = 0.5f, .Visual = "Warning"});
    const Entity area = Await(factory->CreateAoe({}, stats, {}, Owner()));
    const auto& aoe = area.Get<AoeComponent>();
    EXPECT_FLOAT_EQ(aoe.InitialDelayFinishedTime, 10.5f);
    EXPECT_FLOAT_EQ(aoe.NextAttack, 11.5f);
    EXPECT_FLOAT_EQ(aoe.ExpirationTime, 13.5f);
    EXPECT_TRUE(aoe.OptionalIndicator);
    EXPECT_FALSE(area.Has<DestroyedComponent>());
}

// A warning that has ended is back in its pool: the next area's warning reuses it, and the area that it warned of, if
// it lasts longer, no longer moves it.
TEST_F(EntityFactoryTest, AnEndedTelegraphWarnsOnlyOfTheNextArea) {
    session->Start();
    const auto stats = Area(AoeIndicator{.AppearDuration = 0.5f, .Visual = "Warning"});
    const Entity first = Await(factory->CreateAoe({}, stats, {5, 0, 0}, Owner()));
    // Keeps the first area alive far past its warning, so both exist when the telegraph is used
    // again.
    first.Get<AoeComponent>().ExpirationTime = 1e6f;
    // The test holds its own reference because the area's is expected to be empty by the end.
    const Ref<TelegraphAreaVisual> telegraph = first.Get<AoeComponent>().OptionalIndicator;
    ASSERT_TRUE(telegraph);
    RunFrames(5 * FrameTime::StepsPerSecond);
    EXPECT_FALSE(telegraph->GetSceneObject()->IsActiveSelf());

    const Entity second = Await(factory->CreateAoe({}, stats, {-5, 0, 0}, Owner()));
    EXPECT_EQ(second.Get<AoeComponent>().OptionalIndicator, telegraph);
    EXPECT_TRUE(telegraph->GetSceneObject()->IsActiveSelf());
    RunFrames(2);
    // The first area stands at x = 5, so a telegraph still following it would not be at -5.
    EXPECT_FLOAT_EQ(telegraph->GetTransform()->GetPosition().x, -5);
    EXPECT_FALSE(first.Get<AoeComponent>().OptionalIndicator);
}

TEST_F(EntityFactoryTest, AnAreaWithDataOfAnotherKindThanAVortexStandsStill) {
    const auto stats = Area(AoeIndicator{.AppearDuration = 0.5f, .Visual = "Warning"});
    // Set on the finished stats, whereas the vortex test below passes its data through the
    // definition.
    stats->OptionalData = Make<AoeClusterBombData>();
    const Entity area = Await(factory->CreateAoe({}, stats, {}, Owner()));
    ASSERT_TRUE(area.Has<AoeComponent>());
    EXPECT_TRUE(area.Get<AoeComponent>().OptionalIndicator) << "The area was made to its end.";
    EXPECT_FALSE(area.Has<MovementComponent>());
}

TEST_F(EntityFactoryTest, AnAreaBeyondTheCapIsDeletedWithoutATelegraph) {
    const auto stats = Area(AoeIndicator{.AppearDuration = 0.5f, .Visual = "Warning"});
    const Entity owner = Owner();
    for (int32_t index = 0; index < 200; ++index) Await(factory->CreateAoe({}, stats, {}, owner));
    // Inactive objects are counted too, so a telegraph that was made and at once put back in the
    // pool would still show.
    const auto telegraphs = [] { return SceneObject::FindAllAnywhere<TelegraphAreaVisual>(Inactive::Include).size(); };
    ASSERT_EQ(telegraphs(), 200u);
    const Entity extra = Await(factory->CreateAoe({}, stats, {}, owner));
    EXPECT_FALSE(extra.Has<AoeComponent>());
    EXPECT_TRUE(extra.Has<DestroyedComponent>());
    EXPECT_EQ(manager->GetListFor<AoeComponent>().Count(), 200);
    // Every telegraph in the pool is in use, so one for the extra area would have been a new one.
    EXPECT_EQ(telegraphs(), 200u);
}

TEST_F(EntityFactoryTest, OnlyAVortexAreaDrifts) {
    const Entity bombs = Await(factory->CreateAoe({}, Area({}, Make<AoeClusterBombData>()), {}, Owner()));
    EXPECT_TRUE(bombs.Has<AoeComponent>()) << "An area with data of another kind is made as any other";
    EXPECT_FALSE(bombs.Has<MovementComponent>());

    const auto vortex = Make<AoeVortexData>();
    vortex->Direction = VortexDirection::Random;
    // Equal bounds fix the coefficient at 2. The direction stays random, so the test can only ask
    // that the drift is level.
    vortex->MovementCoefficientMin = vortex->MovementCoefficientMax = 2;
    const Entity drifting = Await(factory->CreateAoe({}, Area({}, vortex), {}, Owner()));
    ASSERT_TRUE(drifting.Has<MovementComponent>());
    EXPECT_FLOAT_EQ(drifting.Get<MovementComponent>().velocity.y, 0);
}

TEST_F(EntityFactoryTest, AnAreaWhoseOwnerIsGoneIsDeletedQuietly) {
    const Entity owner = Owner();
    // The handle outlives its entity, so the factory is given an owner that no longer exists. The
    // area is still returned, marked as destroyed and without a side.
    manager->DeleteEntity(owner);
    const Entity area = Await(factory->CreateAoe({}, Area(), {}, owner));
    EXPECT_TRUE(area.Has<DestroyedComponent>());
    EXPECT_FALSE(area.Has<SideComponent>());
}

}  // namespace
}  // namespace Tarnwick
