/*
 * Builds the small world in which single systems are tested, and the units, visuals and stats they
 * work on. The constructor makes the component lists and then registers the services; the spawn
 * methods chain components onto a placed entity, and the kinds build stats from definitions with
 * the registry's factories. The hero is shared through the player lookup, so spawn it before
 * minions that should belong to it. Visuals come last, since they need an entity that already has
 * its placement.
 */
#include "BattleFixture.h"

#include "battle/model/ConversionFactory.h"
#include "battle/visuals/Module.h"
#include "battle/world/NavMeshHelper.h"

namespace Tarnwick::BattleTests {

// The members are ready by now, initialised in the order of the header: the manager and the
// registry are references into the world, and the targeting is built on the matrix.
BattleFixture::BattleFixture() {
    RegisterBattleVisuals();
    configuration->PlayerDefinition = Make<PlayerDefinition>();
    configuration->PlayerDefinition->AttackPower = 10;
    configuration->PlayerDefinition->Health = 100;
    configuration->StageNameInternal = "arena";
    CreateLists();
    RegisterServices();
}

BattleFixture::~BattleFixture() {
    // Runs while the members still exist, so the services are disposed of before the world and the
    // objects they refer to.
    registry.Dispose();
}

// A test that needs a component type beyond these makes its list itself, as the one for
// LateAoeComponent does.
void BattleFixture::CreateLists() {
    world.CreateLists<PlacementComponent, MovementComponent, NavigationComponent, FollowTargetComponent,
                      TargetComponent, KnockbackComponent, ReteleportComponent, AnimationSpeedComponent,
                      AVisualComponent, HealthComponent, StunComponent, EnemyBehaviourComponent,
                      MinionBehaviourComponent, MinionFormationSlotComponent, OwnerComponent, SideComponent,
                      LyingDropComponent, CollectingDropComponent, DestructibleBehaviourComponent, AttackComponent,
                      DamagingComponent, DisabledCooldownComponent, ResurrectionComponent, UnitSpecialActionComponent,
                      DestroyedComponent, UnitReactionsComponent, DamageSufferedComponent, ChainComponent,
                      ChainLightningExclusionComponent, CurseComponent>();
    manager.CreateComponentList<AimingComponent>(20);
    manager.CreateComponentList<ObjectiveComponent>(10);
    manager.CreateSmallComponentList<CameraAnchorComponent>();
    manager.CreateSmallComponentList<MinionFormationComponent>();
    manager.CreateSmallComponentList<PlayerBehaviourComponent>();
    manager.CreateSmallComponentList<MinionSpawnerComponent>();
    manager.CreateSmallComponentList<GameDirectorStateComponent>();
    manager.CreateSmallComponentList<ProgressionStateComponent>();
    manager.CreateSmallComponentList<CameraVisibilityComponent>();
}

// Most of these are the fixture's own members, so a test that changes the configuration or the
// footprint changes what the systems see.
void BattleFixture::RegisterServices() {
    registry.Register<IBattleConfiguration>(configuration);
    registry.Register<IPlayerLookup>(playerLookup);
    registry.Register<ScreenFootprint>(footprint);
    registry.Register<IBattleEvents>(events);
    registry.Register<TargetingMatrix>(matrix);
    registry.Register<ITargeting>(targeting);
    registry.Register<IUIBattle>(hud);
    registry.Register<IRandomProvider>(Make<RandomProvider>());
    RegisterConversionFactories(registry);
}

// Each factory is dereferenced at once, so the conversion factories must be registered before the
// first stats are built.
StatsFactories BattleFixture::Factories() const {
    return {*registry.Resolve<IStatusFactory>(),
            *registry.Resolve<IUnitEventReactionFactory>(),
            *registry.Resolve<IProjectileGeneratorFactory>(),
            *registry.Resolve<IUnitSpecialActionFactory>(),
            *registry.Resolve<IMinionLogicFactory>(),
            *registry.Resolve<IEnemyLogicFactory>()};
}

Entity BattleFixture::Spawn(Vector3 position, Vector3 orientation) {
    return manager.CreateEntity().Add(PlacementComponent{position, orientation});
}

Entity BattleFixture::SpawnPlayer(Vector3 position, const Ref<PlayerStats>& stats) {
    // Without stats the hero gets the default kind. The health is a fixed 100, whatever those
    // stats say.
    const Entity player = Spawn(position)
                              .Add(PlayerBehaviourComponent{stats ? stats : PlayerKind()})
                              .Add(HealthComponent(100, EntityElement{}))
                              .Add(SideComponent{PlayerSide})
                              .Add(MinionFormationComponent{});
    // Set once the hero is complete. A second call of this method makes the newer hero the active
    // one.
    playerLookup->SetActivePlayer(player);
    return player;
}

Entity BattleFixture::SpawnEnemy(Vector3 position, bool onNavmesh, int32_t health) {
    EnemyBehaviourComponent enemy{EnemyKind()};
    // Set on the local component, before it is added to the entity.
    enemy.isOnNavmesh = onNavmesh;
    return Spawn(position).Add(enemy).Add(HealthComponent(health, EntityElement{})).Add(SideComponent{EnemySide});
}

// The owner is settled here and now: without one given it is the lookup's current hero, and a hero
// spawned later does not take the minion over. Unlike the hero's, the stats have no default.
Entity BattleFixture::SpawnMinion(Vector3 position, const Ref<MinionStats>& stats, Entity owner) {
    return Spawn(position)
        .Add(MinionBehaviourComponent{stats})
        .Add(HealthComponent(10, EntityElement{}))
        .Add(SideComponent{PlayerSide})
        .Add(OwnerComponent{owner.IsNone() ? playerLookup->Entity() : owner});
}

Entity BattleFixture::SpawnDrop(Vector3 position) {
    return Spawn(position).Add(LyingDropComponent{DropType::XpDrop, 1});
}

// A test may pass a visual of a derived class to keep its own behaviour; it is still stored as an
// AVisualComponent, which is where AnimatorOf looks.
Ref<AVisualComponent> BattleFixture::GiveVisual(Entity entity, Ref<AVisualComponent> visual) {
    if (!visual) visual = NewComponent<AVisualComponent>();
    visual->Animated = visual->GetSceneObject()->AddComponent<RecordingAnimator>();
    visual->SetEntity(entity, entity.Get<PlacementComponent>(), true);
    entity.Add<AVisualComponent>(visual);
    entity.AddOrReplace(AnimationSpeedComponent{2, 3});
    return visual;
}

RecordingAnimator& BattleFixture::AnimatorOf(Entity entity) {
    // The cast is not checked, so it holds only while the animator is the one from GiveVisual.
    return static_cast<RecordingAnimator&>(*entity.Get<AVisualComponent>()->Animated);
}

Ref<PlayerStats> BattleFixture::PlayerKind(
    const std::function<void(PlayerDefinition&, PlayerWeaponDefinition&)>& edit) {
    PlayerDefinition definition;
    PlayerWeaponDefinition weapon;
    weapon.AttackDuration = 1;
    // The edit comes after the default duration, so it can override it, and before the stats are
    // built from both definitions.
    if (edit) edit(definition, weapon);
    return Make<PlayerStats>(definition, weapon, BattleBonuses{}, SkinDefinition{}, nullptr, Factories());
}

Ref<MinionStats> BattleFixture::MinionKind(const std::function<void(MinionDefinition&)>& edit) {
    MinionDefinition definition;
    definition.AttackDuration = 1;
    if (edit) edit(definition);
    return Make<MinionStats>(definition, Factories());
}

Ref<EnemyStats> BattleFixture::EnemyKind() {
    static constexpr int64_t ArchetypeId = 1;
    // The archetype is added once for each fixture, because a second enemy would otherwise add the
    // same id again. Each call still makes its own stats, which refer to the archetype by that id.
    if (!tables.Content->Definitions.contains(
            VersionContentDefinition::GetDefinitionName<EnemyArchetypeDefinition>())) {
        tables.Add<EnemyArchetypeDefinition>(ArchetypeId, "Imp")->AttackDuration = 1;
    }
    EnemyDefinition enemy;
    enemy.Archetype = ArchetypeId;
    return Make<EnemyStats>(enemy, *configuration, Factories());
}

}  // namespace Tarnwick::BattleTests
