#include "CombatFixture.h"
#include "battle/hud/HealthBar.h"
#include "battle/systems/DyingSystem.h"
#include "battle/systems/TrashSystem.h"
#include "battle/visuals/effects/Players.h"
#include "data/assets/Module.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/IManager.h"
#include "platform/assets/Assets.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/particles/Module.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Transform.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick::BattleTests {
namespace {

class Dying : public CombatFixture {
protected:
    Dying() {
        AddSystem<StatusSystem>().RegisterStandardStatuses();
        AddSystem<DyingSystem>();
        player = SpawnPlayer({0, 0, -10});
        player.Add(Make<DropPoolsStateComponent>());
        player.Add(ProgressionStateComponent{});
        directorLookup->State().enemyCount = 5;
    }

    Entity DeadEnemy(float bodyTime, Entity killer) {
        const Entity enemy = SpawnEnemy({});
        enemy.Add<DirectorCountedComponent>();
        enemy.Remove<HealthComponent>();
        enemy.Add(DyingComponent{bodyTime, killer, true});
        enemy.Get<EnemyBehaviourComponent>().stats->Drops = {DropItemStats{}};
        enemy.Get<EnemyBehaviourComponent>().stats->Drops[0].Chance = 100;
        enemy.Get<EnemyBehaviourComponent>().stats->Drops[0].DropType = DropType::HealthDrop;
        return enemy;
    }

    /// The asset managers and the particles, and a death burst's template, as the game's loading has them.
    void LoadDeathBursts() {
        RegisterAssetManagers();
        for (const auto& manager : Assets::Instantiate("AssetManagers")->GetComponents<IManager>()) {
            Await(manager->Initialize());
        }
        RegisterParticles();
        AddTemplates("VFX_DemonDeathParticle: {ParticleEmitter: {Duration: 0.5, Rate: 40}, DeathParticle: {}}");
    }

    /// Fells a crowd of more bodies than a frame starts bursts for, and follows its bursts over three frames.
    void StartBurstsOfACrowd(bool cut);

    Entity player;
};

TEST_F(Dying, DeathStartsOnceAndEndsWithReactionsLootAndDeletion) {
    const Entity killer = SpawnMinion({1, 0, 0}, MinionKind());
    const Entity enemy = DeadEnemy(0.25f, killer);
    React(enemy, &IUnitReactions::ReactionsOnDeathStart, "started");
    React(enemy, &IUnitReactions::ReactionsOnDeath, "death");
    React(killer, &IUnitReactions::ReactionsOnKill, "kill");
    Step(0.1f);
    Step(0.1f);
    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("started {} {}", enemy.id, killer.id)));
    EXPECT_THAT(factory->Calls, IsEmpty());

    Step(0.1f);
    EXPECT_THAT(reactionLog,
                ElementsAre(fmt::format("started {} {}", enemy.id, killer.id),
                            fmt::format("death {} {}", enemy.id, killer.id), fmt::format("kill {}", killer.id)));
    EXPECT_THAT(factory->Calls, ElementsAre("drop 2 0"));
    EXPECT_TRUE(enemy.Has<DestroyedComponent>());
    EXPECT_EQ(directorLookup->State().enemyCount, 4);
}

// A drop lies on the mesh where it is nearest the body, wherever the body came to lie from the polygon that its agent
// last walked on: shoved into a pillar or over the arena's edge, or still on it.
TEST_F(Dying, ABodysDropLiesWhereTheMeshIsNearestTheBody) {
    LoadDeathBursts();
    AddSystem<TrashSystem>();
    RegisterNavigation();
    NewComponent<NavigationSurface>()->Size = {40, 40};
    const auto pillar = NewComponent<NavigationObstacle>();
    pillar->Radius = 2;
    pillar->GetTransform()->SetPosition({8, 0, 0});
    // How far the drop lies from the body: the pillar's edge is at least 1.2 m from where the body lies in it, the
    // arena's at 3 m and its clearance.
    const struct {
        const char* name;
        Vector3 walked;
        Vector3 lies;
        float least;
        float most;
    } cases[] = {
        {"where it stood", {3, 0, 3}, {3.2f, 0, 3.1f}, 0, 0},
        {"shoved into a pillar", {5, 0, 0.5f}, {7.2f, 0, 0.5f}, 1.2f, 2.5f},
        {"over the arena's edge", {18, 0, -5}, {23, 0, -5}, 3, 3.6f},
    };
    for (const auto& test : cases) {
        const Entity enemy = DeadEnemy(1, player);
        const auto visual = GiveVisual(enemy);
        visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
        visual->NavAgent->Warp(test.walked);
        SteppedWorld::Step(2);
        ASSERT_TRUE(visual->NavAgent->IsOnMesh()) << test.name;
        visual->GetTransform()->SetPosition(test.lies);
        factory->DropPositions.clear();
        Step(1);

        ASSERT_THAT(factory->DropPositions, testing::SizeIs(1)) << test.name;
        const Vector3 drop = factory->DropPositions[0];
        EXPECT_GE(Vector3::Distance(drop, test.lies), test.least) << test.name;
        EXPECT_LE(Vector3::Distance(drop, test.lies), test.most) << test.name;
        EXPECT_GE(Vector3::Distance(drop, pillar->GetTransform()->GetPosition()), pillar->Radius) << test.name;
        EXPECT_EQ(Navigation::NearestPoint(drop, 0.01f), drop) << test.name << ": on the mesh";
    }
}

TEST_F(Dying, OnlyAnEnemyThatTheDirectorCountedIsCountedOff) {
    DeadEnemy(0, player);
    DeadEnemy(0, player).Remove<DirectorCountedComponent>();  // A boss or a called enemy.
    Step();
    EXPECT_EQ(directorLookup->State().enemyCount, 4);

    directorLookup->State().enemyCount = 0;
    DeadEnemy(0, player).Remove<DirectorCountedComponent>();
    Step();
    Step();
    EXPECT_EQ(directorLookup->State().enemyCount, 0);
}

TEST_F(Dying, ADeathWithoutAKillerRaisesNoKill) {
    const Entity bystander = SpawnMinion({1, 0, 0}, MinionKind());
    React(bystander, &IUnitReactions::ReactionsOnKill, "kill");
    DeadEnemy(0, Entity::None);
    Step();
    EXPECT_THAT(reactionLog, IsEmpty());
}

TEST_F(Dying, AClaimedTargetKilledByAnotherRaisesTheKillOfBoth) {
    const Entity claimant = SpawnMinion({1, 0, 0}, MinionKind());
    const Entity killer = SpawnMinion({2, 0, 0}, MinionKind());
    React(claimant, &IUnitReactions::ReactionsOnKill, "claimant");
    React(killer, &IUnitReactions::ReactionsOnKill, "killer");
    DeadEnemy(0, killer).Add(ExclusiveTargetComponent{claimant});
    Step();
    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("killer {}", killer.id), fmt::format("claimant {}", claimant.id)));
}

TEST_F(Dying, ACurseGoesOffOnTheDyingEnemy) {
    const Entity enemy = DeadEnemy(0, player);
    auto mark = Make<AnonymousReaction>();
    mark->TwoEntities = [&](Entity source, Entity target) {
        reactionLog.push_back(fmt::format("mark {} {}", source.id, target.id));
        return true;
    };
    CurseComponent curse;
    curse.TimeLeft = 10;
    curse.ReactionOnDeath = mark;
    enemy.Add(curse);
    Step();
    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("mark {} {}", player.id, enemy.id)));
    EXPECT_FALSE(enemy.Has<CurseComponent>());
}

TEST_F(Dying, APropLeavesItsLootAsItBreaks) {
    DestructibleDefinition definition;
    const auto stats = Make<DestructibleStats>(definition);
    stats->Drops = {DropItemStats{}};
    stats->Drops[0].Chance = 100;
    stats->Drops[0].DropType = DropType::GoldDrop;
    const Entity prop = Spawn({}).Add(DestructibleBehaviourComponent{stats});
    prop.Add(DyingComponent{1, player, true});
    Step(0.1f);
    EXPECT_THAT(factory->Calls, ElementsAre("drop 1 0"));
    EXPECT_FALSE(prop.Get<DyingComponent>().generateLoot);
    Step(1);
    EXPECT_THAT(factory->Calls, ElementsAre("drop 1 0"));
    EXPECT_TRUE(prop.Has<DestroyedComponent>());
}

// A burst is only a show: one that cannot be shown is logged, and the death and the frame go on.
TEST_F(Dying, ABurstThatCannotBeShownStopsNeitherTheDeathNorTheFrame) {
    // The game's asset manager, so that the pool can load the burst's template.
    RegisterAssetManagers();
    for (const auto& manager : Assets::Instantiate("AssetManagers")->GetComponents<IManager>()) {
        Await(manager->Initialize());
    }
    AddTemplates("VFX_DemonDeathParticle: {Poolable: {}}");
    pools->Despawn(Await(pools->SpawnAsync<Poolable>("VFX_DemonDeathParticle", {})));
    CommonLocator::Reset();
    CommonLocator::Register<IRandom>(random);
    AddSystem<TrashSystem>();
    const Entity enemy = DeadEnemy(0, player);
    GiveVisual(enemy);
    React(enemy, &IUnitReactions::ReactionsOnDeath, "death");
    Step(0.1f);

    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("DeathParticle")));
    EXPECT_THAT(reactionLog, ElementsAre(fmt::format("death {} {}", enemy.id, player.id)));
    EXPECT_THAT(factory->Calls, ElementsAre("drop 2 0"));
    EXPECT_FALSE(enemy.Exists()) << "Deleted at the frame's end.";
}

// A burst waits in its pool switched on, still and empty, as one that played waits: the next death only starts its
// emitters where the body lay, and it goes back to the pool by itself once played.
TEST_F(Dying, ABurstWaitsSwitchedOnButStillAndPlaysWhereTheNextBodyLies) {
    LoadDeathBursts();
    const auto burst = Await(pools->SpawnAsync<DeathParticle>("VFX_DemonDeathParticle", {}));
    const auto emitter = burst->GetComponent<ParticleEmitter>();
    emitter->Emit(3);
    pools->Despawn(burst);
    EXPECT_TRUE(burst->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_FALSE(burst->IsEnabled());
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(emitter->GetParticleCount(), 0) << "Put away, it shows nothing where it waits.";

    CommonLocator::Reset();
    CommonLocator::Register<IRandom>(random);
    const Entity enemy = DeadEnemy(0, player);
    enemy.Get<PlacementComponent>().position = {3, 0, 4};
    GiveVisual(enemy);
    Step(0.1f);
    EXPECT_EQ(burst->GetTransform()->GetPosition(), Vector3(3, 0, 4));
    EXPECT_TRUE(burst->IsEnabled());
    EXPECT_TRUE(emitter->IsPlaying());

    SteppedWorld::Step(60);
    EXPECT_FALSE(burst->IsEnabled());
    EXPECT_EQ(pools->SpawnLoaded<DeathParticle>("VFX_DemonDeathParticle", {}), burst) << "Back in its pool.";
}

/// Does nothing, at a step that falls inside every frame, so that each frame is run in two passes.
class FrameCutter final : public AEntitySystem {
public:
    explicit FrameCutter(IRunContext& context) : AEntitySystem(context) {}
    void Run() override {}
};

// A crowd that falls together goes in one frame, but its bursts start a few a frame in the frames after it, in the
// order of the deaths, each where its body lay.
TEST_F(Dying, ACrowdsBurstsStartAFewAFrameWhereItsBodiesLay) {
    StartBurstsOfACrowd(false);
}

// A frame cut in two passes by a fixed step, as the one in which a crowd's bodies go mostly is, starts no more of its
// bursts than a whole one.
TEST_F(Dying, AFrameInTwoPassesStartsNoMoreBurstsThanAWholeOne) {
    StartBurstsOfACrowd(true);
}

void Dying::StartBurstsOfACrowd(bool cut) {
    if (cut) AddSystem<FrameCutter>(0.04f);
    LoadDeathBursts();
    constexpr int32_t crowd = DyingSystem::BurstsStartedPerFrame + 3;
    static_assert(crowd >= TrashSystem::CrowdGoing, "A crowd, whose bursts wait out the frame its bodies go in.");
    std::vector<Ref<DeathParticle>> bursts;
    for (int32_t i = 0; i < crowd; ++i) {
        bursts.push_back(Await(pools->SpawnAsync<DeathParticle>("VFX_DemonDeathParticle", {})));
    }
    for (const auto& burst : bursts) pools->Despawn(burst);
    CommonLocator::Reset();
    CommonLocator::Register<IRandom>(random);
    AddSystem<TrashSystem>();
    std::vector<Entity> bodies;
    for (int32_t i = 0; i < crowd; ++i) {
        bodies.push_back(DeadEnemy(0, player));
        bodies.back().Get<PlacementComponent>().position = {static_cast<float>(i), 0, 2};
        GiveVisual(bodies.back());
    }
    const auto playedAt = [&] {
        std::vector<float> places;
        for (const auto& burst : bursts) {
            if (burst->IsEnabled()) places.push_back(burst->GetTransform()->GetPosition().x);
        }
        std::ranges::sort(places);
        return places;
    };
    const auto firstOf = [](int32_t count) {
        std::vector<float> places;
        for (int32_t i = 0; i < count; ++i) places.push_back(static_cast<float>(i));
        return places;
    };

    Step(0.1f);
    EXPECT_TRUE(std::ranges::none_of(bodies, &Entity::Exists)) << "Every body goes in the frame its time ends.";
    EXPECT_EQ(directorLookup->State().enemyCount, 5 - crowd);
    EXPECT_EQ(playedAt(), firstOf(0)) << "The frame that takes the crowd away starts none of its bursts.";
    Step(0.1f);
    EXPECT_EQ(playedAt(), firstOf(DyingSystem::BurstsStartedPerFrame));
    Step(0.1f);
    EXPECT_EQ(playedAt(), firstOf(crowd)) << "The rest, where their bodies lay.";
}

// Bars hidden before go back a few a frame, but wait out a frame that takes a crowd's bodies away, all of its passes.
TEST_F(Dying, BarsThatWaitSitOutTheFrameInWhichACrowdsBodiesGo) {
    LoadDeathBursts();
    RegisterTypes<HealthBar>();
    AddTemplates("Bar: {HealthBar: {}}");
    AddSystem<TrashSystem>();
    const auto bar = [&] { return Await(pools->SpawnAsync<HealthBar>("Bar", {})); };
    // The bursts of both crowds rest in their pool, as the loading leaves them.
    std::vector<Ref<DeathParticle>> bursts;
    for (int32_t i = 0; i < 2 * TrashSystem::CrowdGoing; ++i) {
        bursts.push_back(Await(pools->SpawnAsync<DeathParticle>("VFX_DemonDeathParticle", {})));
    }
    for (const auto& burst : bursts) pools->Despawn(burst);
    for (const int32_t crowd : {TrashSystem::CrowdGoing - 1, TrashSystem::CrowdGoing}) {
        for (int32_t i = 0; i < crowd; ++i) {
            const Entity body = DeadEnemy(0, player);
            GiveVisual(body);
            body.Add(HealthBarAnchorComponent{bar()});
        }
        // Given back after the bodies took theirs: a spawn that finds its pool empty takes back what waits.
        const std::vector<Ref<HealthBar>> waiting{bar(), bar(), bar()};
        for (const auto& earlier : waiting) pools->DespawnSoon(earlier);
        const auto shown = [&] {
            return std::ranges::count_if(waiting,
                                         [](const auto& one) { return one->GetSceneObject()->IsActiveSelf(); });
        };
        Step(0.1f);
        const bool crowded = crowd >= TrashSystem::CrowdGoing;
        EXPECT_EQ(shown(), crowded ? 3 : 0) << crowd << " bodies";
        Step(0.01f);
        EXPECT_EQ(shown(), crowded ? 3 : 0) << "A later pass of the same frame, " << crowd << " bodies";
        Step(0.1f);
        EXPECT_EQ(shown(), 0) << "The frame after, " << crowd << " bodies";
        for (int32_t frame = 0; frame < 3; ++frame) Step(0.1f);
    }
}

TEST_F(Dying, AMinionsOwnFlagDecidesWhetherItStandsUpAgain) {
    const struct {
        const char* name;
        bool own;
        bool stats;
        bool deleted;
    } cases[] = {{"revived against its stats", false, true, false}, {"deleted against its stats", true, false, true}};
    for (const auto& death : cases) {
        SCOPED_TRACE(death.name);
        const auto kind = MinionKind();
        kind->PermanentDeath = death.stats;
        const Entity minion = SpawnMinion({}, kind);
        minion.Remove<HealthComponent>();
        minion.Add(PermanentDeathComponent{death.own});
        minion.Add(StunComponent{{nullptr, 10}});
        minion.Add(DyingComponent{0, Entity::None, true});
        Step();

        EXPECT_FALSE(minion.Has<DyingComponent>());
        EXPECT_FALSE(minion.Has<StunComponent>());
        EXPECT_EQ(minion.Has<DestroyedComponent>(), death.deleted);
    }
}

TEST_F(Dying, TheHeroLiesUntilTheDirectorRevivesHer) {
    player.Add(DyingComponent{0, Entity::None, true});
    Step();
    Step();
    EXPECT_TRUE(player.Has<DyingComponent>());
    EXPECT_FALSE(player.Has<DestroyedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
