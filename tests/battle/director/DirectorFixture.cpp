/*
 * Sets up the world in which the director is tested and moves it forward by hand. The constructor
 * makes the component lists first, then fills the definitions, registers the services and last
 * gives the director's entity its state record. Enemy kinds and waves come from the test, after
 * which StartBattle makes the director and RunFrames drives the scene, the battle clock and the
 * systems together. The factory's coroutines await nothing, so a unit's making never waits for a
 * later frame. Kill keeps the director's enemy count in step with what is removed.
 */
#include "DirectorFixture.h"

#include "battle/behaviours/Module.h"
#include "battle/combat/StatusManager.h"
#include "battle/director/Module.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/model/ConversionFactory.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "ecs/IEntitySystemScheduler.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"

namespace Tarnwick::DirectorTests {

Task<Entity> BareEntityFactory::CreatePlayer(Ref<PlayerStats> playerStats, Placement placement) {
    const Entity player = manager.CreateEntity();
    // The hero faces forward whatever orientation the placement carries; the other units keep
    // theirs.
    player.Add(PlacementComponent{placement.position, Vector3::Forward});
    player.Add(PlayerBehaviourComponent{playerStats});
    player.Add(HealthComponent(playerStats->Health, playerStats->Element));
    player.Add(SideComponent{PlayerSide});
    ProgressionStateComponent progression;
    progression.xpToNextLevel = 10;
    player.Add(progression);
    player.Add(Make<DropPoolsStateComponent>());
    co_return player;
}

Task<Entity> BareEntityFactory::CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                                            Placement placement) {
    if (failNextEnemy) {
        // The exchange empties the order before the throw, so exactly one creation fails and the
        // next succeeds. The failed one leaves neither an entity nor an entry in enemyPlacements.
        const std::string message = *std::exchange(failNextEnemy, std::nullopt);
        throw InvalidOperationException(message);
    }
    enemyPlacements.push_back(placement);
    const Entity enemy = manager.CreateEntity();
    enemy.Add(PlacementComponent{placement.position, placement.orientation});
    enemy.Add(EnemyBehaviourComponent{enemyStats, attackMultiplier});
    // The cast drops the fraction: 10 health at a multiplier of 1.25 is 12.5 and becomes 12.
    const auto health = static_cast<int32_t>(static_cast<float>(enemyStats->Health) * healthMultiplier);
    enemy.Add(HealthComponent(health, enemyStats->Element));
    enemy.Add(SideComponent{EnemySide});
    co_return enemy;
}

Task<Entity> BareEntityFactory::CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                                   Placement placement) {
    const Entity safe = manager.CreateEntity();
    safe.Add(PlacementComponent{placement.position, placement.orientation});
    safe.Add(DestructibleBehaviourComponent{destructibleStats});
    // The base is a fixed 100 and is not read from the stats, so a multiplier of 1.5 gives 150.
    safe.Add(HealthComponent(static_cast<int32_t>(100 * healthMultiplier), EntityElement{}));
    co_return safe;
}

Task<Entity> BareEntityFactory::CreateDrop(DropItemStats, int32_t value, Placement placement, Entity) {
    // The value is kept only in this list; the entity gets nothing but its placement, and the
    // item's stats and the source are ignored.
    dropValues.push_back(value);
    const Entity drop = manager.CreateEntity();
    drop.Add(PlacementComponent{placement.position, placement.orientation});
    co_return drop;
}

Task<> CountingSession::SetPaused(bool paused) {
    // Pauses nest: two pauses and one release leave 1, which is still paused. The floor at zero
    // keeps a surplus release from cancelling the next pause.
    pauses = std::max(0, pauses + (paused ? 1 : -1));
    co_return;
}

Task<> CountingSession::SetPausedProgression(bool paused) {
    // Only the chosen event is raised, and the pause count is not touched here.
    co_await (paused ? events.PauseProgression() : events.UnpauseProgression());
}

DirectorFixture::DirectorFixture() {
    world.CreateLists<PlacementComponent, HealthComponent, EnemyBehaviourComponent, SideComponent, KnockbackComponent,
                      ReteleportComponent, EliteComponent, DirectorCountedComponent, EventTargetComponent,
                      UnstoppableComponent, AVisualComponent, LyingDropComponent, CollectingDropComponent,
                      ProjectileComponent, MinionBehaviourComponent, ResurrectionComponent, DyingComponent,
                      HealthBarAnchorComponent, HealthRegenerationComponent, LimitLootComponent,
                      DestructibleBehaviourComponent, StunComponent, InvulnerabilityStatusComponent,
                      DestroyedComponent>();
    manager.CreateComponentList<ObjectiveComponent>(10);
    manager.CreateSmallComponentList<GameDirectorStateComponent>();
    manager.CreateSmallComponentList<PlayerBehaviourComponent>();
    manager.CreateSmallComponentList<ProgressionStateComponent>();
    manager.CreateSmallComponentList<DropPoolsStateComponent>();
    manager.CreateSmallComponentList<GoldRushStateComponent>();
    manager.CreateSmallComponentList<BossFightComponent>();
    manager.CreateSmallComponentList<CameraVisibilityComponent>();

    // All definitions draw their ids from one counter that starts at 1. The hero, weapon and skin
    // take 1 to 3, so a test's first enemy kind gets 4.
    configuration->PlayerDefinition = tables.Add<PlayerDefinition>(nextId++, "Hero");
    configuration->PlayerDefinition->Health = 100;
    configuration->PlayerWeaponDefinition = tables.Add<PlayerWeaponDefinition>(nextId++, "Staff");
    configuration->PlayerWeaponDefinition->AttackDuration = 1;
    configuration->SkinDefinition = tables.Add<SkinDefinition>(nextId++, "Hood");
    configuration->Enemies = Make<StageEnemiesDefinition>();
    configuration->BerserkAttackMultiplier = 2;
    configuration->BerserkAttackSpeedMultiplier = 1.5f;
    configuration->WavePauseCollectionDuration = 1;

    registry.Register<IBattleConfiguration>(configuration);
    registry.Register<IPlayerLookup>(playerLookup);
    registry.Register<ScreenFootprint>(footprint);
    registry.Register<IGameDirectorLookup>(directorLookup);
    registry.Register<IBattleEvents>(events);
    registry.Register<IUIBattle>(hud);
    registry.Register<IRandomProvider>(Make<RandomProvider>());
    registry.Register<IStatisticManager>(Make<StatisticManager>());
    registry.Register<IStatusManager>(Make<StatusManager>());
    registry.Register<TargetingMatrix>(Make<TargetingMatrix>());
    registry.Register<INavMeshLocator>(NewComponent<NavMeshHelper>());
    registry.Register<IPreBattleBoostSelector>(Make<NoBoost>());
    factory = Make<BareEntityFactory>(manager);
    registry.Register<IEntityFactory>(factory);
    // The session keeps a plain reference to the events, as the factory does to the manager, so
    // both have to live for as long as these are used.
    session = Make<CountingSession>(*events);
    registry.Register<IBattleSession>(session);
    RegisterConversionFactories(registry);
    RegisterBehaviourConversions(registry);
    statsCache = registry.CreateAndRegister<IStatsCache, StatsCache>();
    // Comes after the hero, weapon and skin have been put into the configuration, which is where
    // the player's stats are defined.
    statsCache->InitPlayer();
    registry.CreateAndRegister<ITriggerActionFactory, TriggerActionFactory>();
    RegisterDirectorServices(registry);

    directorEntity = manager.CreateEntity();
    // Record() reads this component, so it is in place before any director exists and a test can
    // look at it at any time.
    directorEntity.Add(Make<GameDirectorStateComponent>());
    directorLookup->SetActiveGameDirector(directorEntity);
}

DirectorFixture::~DirectorFixture() = default;

int64_t DirectorFixture::EnemyKind(std::string name, int32_t health) {
    const int64_t id = nextId++;
    const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, name + "Kind");
    archetype->Health = health;
    archetype->AttackDuration = 1;
    const auto enemy = tables.Add<EnemyDefinition>(id, name);
    // The archetype and the enemy share one id in their separate tables, and this link joins them.
    // It is set before InitEnemy is given the definition. The same id is the key in the stats
    // cache and what Spawn and Group expect.
    enemy->Archetype = id;
    statsCache->InitEnemy(*enemy);
    return id;
}

EnemyWaveSpawn DirectorFixture::Spawn(int64_t enemy, float multiplier) {
    EnemyWaveSpawn spawn;
    spawn.Enemy = enemy;
    spawn.SpawnMultiplier = multiplier;
    return spawn;
}

Ref<EliteSpawn> DirectorFixture::Group(int64_t enemy, float count, float time) {
    auto group = Make<EliteSpawn>();
    group->SpawnTime = time;
    group->SpawnStyle = Make<SpawnStyleStandard>();
    // The count travels as the multiplier of a single entry, so Group(imp, 2, 10) is one entry
    // with multiplier 2 due at 10 s.
    group->Enemies = {Spawn(enemy, count)};
    return group;
}

// Runs 2.1 s, or 126 frames, for an intro of two seconds. A small part of the first wave, less
// than 0.1 s, has therefore passed on return, and the margins in the tests' timings allow for it.
void DirectorFixture::StartBattle() {
    director = CreateGameDirector(registry, world.Scheduler);
    // As the session does as the battle starts.
    director->PrepareStates();
    // The first frame enters the initial state, which spawns the hero; the intro lasts two seconds.
    RunSeconds(DirectorIntroState::INTRO_DELAY + 0.1f);
}

void DirectorFixture::RunFrames(int32_t frames) {
    constexpr float frameTime = 1.0f / 60;
    for (int32_t frame = 0; frame < frames; ++frame) {
        Step();
        // The clock moves on before the systems run, so they see the time at the end of their
        // frame. It also runs on while the session is paused, since nothing here asks for that.
        session->totalTime += frameTime;
        world.Scheduler.Run(frameTime);
    }
}

std::vector<Entity> DirectorFixture::LivingEnemies() const {
    std::vector<Entity> enemies;
    for (const int32_t id : manager.GetListFor<EnemyBehaviourComponent>().EntityIds()) {
        const Entity enemy = manager.GetEntity(id);
        // An enemy without health is dying or dead, even if its behaviour is still listed. The
        // result is a copy, so a caller may kill while walking it.
        if (enemy.Has<HealthComponent>()) enemies.push_back(enemy);
    }
    return enemies;
}

void DirectorFixture::Kill(Entity enemy) {
    // As the dying system does: only what a spawn run counted is counted off.
    if (enemy.Has<DirectorCountedComponent>()) --Record().enemyCount;
    // Health goes while the entity still exists, and the count above is settled before deletion
    // takes the mark away. A boss carries no such mark, so its death leaves enemyCount as it was.
    enemy.Remove<HealthComponent>();
    manager.DeleteEntity(enemy);
}

void DirectorFixture::KillAllEnemies() {
    // Walks the copy from LivingEnemies, because each Kill changes the component list it was taken
    // from.
    for (const Entity enemy : LivingEnemies()) Kill(enemy);
}

}  // namespace Tarnwick::DirectorTests
