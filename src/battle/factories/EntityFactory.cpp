/*
 * Turns definitions and stats into battle entities: units, attacks, auras, drops and objectives.
 * The usual path takes a visual from the pool, creates an entity, binds the two and then adds
 * components computed from the stats. Where a template is already loaded, bars, enemies,
 * projectiles and drops are made without waiting; otherwise a coroutine waits for the pool and
 * ends in the same shared code. Attacks, auras and hex sources read components of their owner, so
 * a unit needs its placement and side before anything is created on its behalf. Spawn reactions
 * run late, once the unit's main components are in place.
 */
#include "battle/factories/EntityFactory.h"

#include <algorithm>
#include <array>

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/DropResolver.h"
#include "battle/combat/HitResolver.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/hud/HealthBar.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitReactions.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/AnimatorModules.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/DropVisualComponent.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/ProjectileVisuals.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/visuals/debug/HealthTrackers.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IRunContext.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/IRandom.h"
#include "framework/core/RandomExtensions.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"
#include "services/geometry/VectorUtils.h"

namespace Tarnwick {

namespace {

constexpr float CameraLerpCoefficient = 20;
// A chain is created without a stats object, so its visual's key is fixed here instead of coming
// from a definition.
constexpr std::string_view ChainVisualKey = "Chain_Lightning";

// A zero vector has no direction to look in, so it gives the identity rotation instead of reaching
// LookRotation.
Quaternion LookingAlong(Vector3 direction) {
    return direction.LengthSquared() > 0 ? Quaternion::LookRotation(direction) : Quaternion::Identity;
}

/// The flat direction that a rotation by these Euler angles in degrees faces: world +z for no rotation.
Vector3 FacingOf(Vector3 eulerAngles) {
    // The height is dropped before normalizing, so a pitched rotation still gives a horizontal
    // vector of length one: (0, 0.6, 0.8) becomes (0, 0, 1).
    const Vector3 facing = Quaternion::Euler(eulerAngles) * Vector3::Forward;
    return Vector3{facing.x, 0, facing.z}.Normalized();
}

/// The orientation in Euler angles that keeps a visual looking along `direction`.
Placement FacingAlong(Vector3 position, Vector3 direction) {
    return {position, LookingAlong(direction).EulerAngles()};
}

/// Puts the lists of those components that the manager keeps into `lists`, in order, and gives their count.
template <IComponent... T>
size_t FindLists(const IEntityManager& manager, std::span<const IComponentList*> lists) {
    // The count is also the next free slot, so a component without a list leaves no gap: if the
    // second of three is not kept, slots 0 and 1 hold the first and third, and the result is 2.
    // `lists` must have room for one pointer per type, since no bound is checked here.
    size_t count = 0;
    ((manager.Contains<T>() ? void(lists[count++] = &manager.GetListFor<T>()) : void()), ...);
    return count;
}

// Player, minion and enemy creation call this after the unit's aura exists, so a reaction finds
// placement, side, health and visual already on the entity.
void RunSpawnReactions(Entity entity) {
    UnitReactions::React(UnitReactions::FindReactions(entity, ReactionEvent::OnSpawn), entity);
}

/// The owner's statistic, if it has one.
void CopyStatistic(Entity owner, Entity target) {
    if (const auto* statistic = owner.TryGet<StatisticComponent>()) target.Add(*statistic);
}

// Keeps the numbers of a blow and empties its status list, so projectiles, auras and hex sources
// inherit an owner's damage without its statuses. The values are positional and must follow the
// field order of DamagingComponent.
DamagingComponent WithoutStatuses(const DamagingComponent& damaging) {
    return {
        damaging.damage, damaging.force, damaging.element, {}, damaging.criticalChance, damaging.criticalMultiplier};
}

// Attack 40 with a dynamic multiplier of 1.5 gives 60. CreatePlayerFromGameObject hands this
// function to the accessor together with the stats, not a number worked out at creation.
int32_t HeroAttack(const PlayerStats& stats) {
    return Numeric::ToInt(stats.DynamicAttackMultiplier * static_cast<float>(stats.Attack));
}

// The getter's result is used as it is; unlike for the hero and the demons, no multiplier is
// applied here.
int32_t MinionAttack(const MinionStats& stats) {
    return stats.AttackGetter();
}

// Scales by the multiplier in the stats alone. The attackMultiplier given to CreateEnemy is no
// part of this number; it is stored in EnemyBehaviourComponent.
int32_t DemonAttack(const EnemyStats& stats) {
    return Numeric::ToInt(stats.DynamicAttackMultiplier * static_cast<float>(stats.AttackPower));
}

}  // namespace

// The services are held by reference, so they must outlive the factory and every creation task
// that is still waiting when it resumes.
EntityFactory::EntityFactory(IEntityManager& entityManager, IGamePoolManager& poolManager, IRunContext& runContext,
                             IUIBattle& uiBattle, HitResolver& hitResolver, IBattleConfiguration& battleConfig,
                             INavMeshLocator& navMeshHelper, IObjectiveLogicFactory& objectiveLogicFactory,
                             IPlayerLookup& playerLookup, IStatsCache& statsCache, DropRecovery& dropRecovery)
    : entityManager(entityManager),
      poolManager(poolManager),
      runContext(runContext),
      uiBattle(uiBattle),
      hitResolver(hitResolver),
      battleConfig(battleConfig),
      navMeshHelper(navMeshHelper),
      objectiveLogicFactory(objectiveLogicFactory),
      playerLookup(playerLookup),
      statsCache(statsCache),
      dropRecovery(dropRecovery) {}

// The expiry, attack and cooldown times set in this factory are absolute values on this clock, so
// whatever compares them has to use the same run time.
float EntityFactory::Now() const {
    return runContext.TotalTime();
}

// An empty key means a unit without a bar and gives null, which callers test before using it. The
// key is taken by value because the coroutine may be suspended for longer than the caller's string
// lives.
Task<Ref<IHealthBar>> EntityFactory::SpawnBar(std::string key, Vector3 position, Ref<Transform> layer) {
    if (key.empty()) co_return nullptr;
    co_return co_await poolManager.SpawnAsync<HealthBar>(key, position, Quaternion::Identity, layer);
}

// True means that the question of the bar is settled without waiting, and that includes an empty
// key, which settles it with null. False means that the pool had no instance to give at once, and
// the caller then awaits SpawnBar.
bool EntityFactory::TrySpawnLoadedBar(const std::string& key, Vector3 position, const Ref<Transform>& layer,
                                      Ref<IHealthBar>& bar) {
    if (key.empty()) {
        bar = nullptr;
        return true;
    }
    // The pool fills a reference to the concrete type, which is then assigned to the interface
    // reference. On failure `bar` is left untouched.
    Ref<HealthBar> spawned;
    if (!poolManager.TrySpawnLoaded(key, spawned, position, Quaternion::Identity, layer)) return false;
    bar = spawned;
    return true;
}

// The common step for units: the scene object is switched on, the entity created and the visual
// tied to it, in that order. The flag is true for minions and enemies, whose orientation is a
// direction to face, and false for the player, whose orientation is Euler angles. A visual without
// a hurt box simply gets no hit resolver.
Entity EntityFactory::BindUnit(AVisualComponent& visual, const Placement& placement,
                               bool isOrientationForwardDirection) {
    visual.GetSceneObject()->SetActive(true);
    const Entity entity = entityManager.CreateEntity();
    visual.SetEntity(entity, placement, isOrientationForwardDirection);
    if (visual.HurtBox) visual.HurtBox->SetHitResolver(hitResolver);
    return entity;
}

// The player.

Task<Entity> EntityFactory::CreatePlayer(Ref<PlayerStats> playerStats, Placement placement) {
    // The player's orientation holds Euler angles, so it is turned into a rotation directly, while
    // minions and enemies pass a direction through LookingAlong. Arming is finished before the
    // entity is created, so the hero does not enter the battle while its weapons are still
    // loading.
    const auto visual = co_await poolManager.SpawnAsync<PlayerVisualComponent>(
        playerStats->PrefabAssetKey, placement.position, Quaternion::Euler(placement.orientation));
    co_await ArmPlayer(visual, playerStats);
    co_return co_await CreatePlayerFromGameObject(visual, playerStats, placement);
}

// The two checks differ in weight: without an animator module the error is logged and arming goes
// on, but without a hand it stops there, so weapon, offhand, icon and attack sound are all
// skipped. In both cases the player is still created.
Task<> EntityFactory::ArmPlayer(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> stats) {
    // Inactive children are searched too, so a module on a part that is switched off at this
    // moment is still found.
    const auto animator = visual->GetSceneObject()->FindInChildren<AnimatedPlayerVisualModule>(Inactive::Include);
    if (animator) {
        co_await animator->SetupAnimator(stats->Weapon);
    } else {
        Log::Error("Missing AnimaterdPlayerVisualModule on Player Actor.");
    }

    const auto hand = visual->HandPlace();
    // A hand that is the visual's own root transform counts as unassigned, since a weapon placed
    // there would sit at the hero's origin.
    if (!hand || hand == visual->MyTransform) {
        Log::Error("Place for Player hand is not assigned.");
        co_return;
    }
    // A hero without a weapon of its own, as in a tutorial, fights bare-handed.
    const std::string& weaponKey = stats->GetEvolvedWeaponPrefabAssetKey();
    if (!weaponKey.empty()) {
        // The weapon is spawned at the origin only provisionally; ResetPosition then brings it to
        // the hand.
        const auto weapon = co_await poolManager.SpawnAsync<WeaponVisual>(weaponKey, Vector3::Zero);
        weapon->ResetPosition(hand);
    }
    visual->SearchForSpecialParticles();

    const std::string& offhandKey = stats->GetEvolvedOffhandWeaponPrefabAssetKey();
    // The offhand is optional like the main weapon: an empty key skips it without an error.
    if (!offhandKey.empty()) {
        const auto offhand = co_await poolManager.SpawnAsync<WeaponVisual>(offhandKey, Vector3::Zero);
        offhand->ResetPosition(visual->OffHandPlace());
    }
    uiBattle.UnlockHex(stats->WeaponIconAssetKey, 0);
    co_await visual->SetupAttackSound(stats->GetAttackSoundAddressable());
}

Task<Entity> EntityFactory::CreatePlayerFromGameObject(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> playerStats,
                                                       Placement placement) {
    // The hero always has a bar.
    const auto bar =
        co_await poolManager.SpawnAsync<HealthBar>(playerStats->HealthBarPrefabAssetKey, placement.position,
                                                   Quaternion::Identity, uiBattle.FieldCanvasPlayerLayer());
    // The bar has been awaited first, so no half-built entity exists during that wait. The
    // placement still holds Euler angles here, hence the false flag.
    const Entity entity = BindUnit(*visual, placement, false);
    // Initialization may take further frames. The loop looks at the flag once per frame, and the
    // components below are added only when it is set.
    visual->InitFromStats(*playerStats);
    while (!visual->IsInitialized) co_await NextFrame();

    // The reference stays valid across the later waits because the coroutine keeps its own
    // reference to playerStats.
    const PlayerStats& stats = *playerStats;
    entity.Add(PlayerBehaviourComponent{playerStats});
    entity.Add(AttackStatsAccessor::Reading<PlayerStats, &HeroAttack>(playerStats));
    entity.Add(UnitReactionsComponent{playerStats});
    // The battle reads the hero's orientation as the way it faces, as the minions that follow it do.
    entity.Add(PlacementComponent{placement.position, FacingOf(placement.orientation)});
    // A given InitialHealth replaces the starting health but not the maximum: with Health 100 and
    // InitialHealth 40 the hero starts at 40 of 100, and with none given at 100 of 100.
    entity.Add(HealthComponent(stats.InitialStats.InitialHealth.value_or(stats.Health), stats.Health, stats.Element));
    entity.Add(SideComponent{PlayerSide});
    entity.Add(CameraAnchorComponent{CameraLerpCoefficient});
    entity.Add(HealthBarAnchorComponent{bar, nullptr});
    entity.Add(MinionFormationComponent{});
    // A positive visual duration takes the place of the attack speed for the animation only; zero
    // or less falls back to the AttackSpeed of the stats.
    const float attackSpeed =
        stats.OptionalVisualAttackDuration > 0 ? stats.OptionalVisualAttackDuration : stats.AttackSpeed;
    entity.Add(AnimationSpeedComponent{stats.MovementSpeed, attackSpeed});

    ProgressionStateComponent progression;
    const auto& xpTable = battleConfig.XpTable;
    // The first entry of the table is the goal of the hero's first level-up. A missing or empty
    // table gives 0 instead of reading an entry that is not there.
    progression.xpToNextLevel = xpTable && !xpTable->XpToNextLevel.empty() ? xpTable->XpToNextLevel.front() : 0;
    progression.reviveCount = stats.InitialStats.InitialReviveCount;
    entity.Add(progression);
    const auto pools = Make<DropPoolsStateComponent>();
    pools->xpPool = DropPoolState(battleConfig.XpDropSettings);
    pools->goldPool = DropPoolState(battleConfig.GoldDropSettings);
    entity.Add(pools);
    entity.Add<AVisualComponent>(visual);
    entity.Add(StatisticComponent{AbilityType::Weapon, stats.PlayerWeaponDefinitionId});

    // Has to follow the placement, side, behaviour and statistic components above, because
    // CreateAuraEntity copies or reads them from the hero.
    if (const auto aura = stats.GetAuraStats()) co_await CreateAuraEntity(aura, entity);
    RunSpawnReactions(entity);

    if (stats.RegenPerMinute > 0) {
        HealthRegenerationComponent regeneration;
        // The rate per minute becomes an amount per tick: 30 per minute with a tick interval of 2
        // seconds gives 30 * 2 / 60 = 1 on each tick.
        regeneration.Regenerations.Add("GraveRegen",
                                       {1000, stats.RegenPerMinute * battleConfig.HealthRegenTickInterval / 60, false});
        // Set to the present time, so the first tick is due at once and not one interval later.
        regeneration.NextTickTime = Now();
        // The aura and the spawn reactions have already run and may have put a regeneration on the
        // hero, so this one is combined with it instead of simply added.
        entity.AddOrCombine(std::move(regeneration));
    }
    // Armor is turned round before it is stored: 0.25 becomes 0.75. Enemies pass the
    // DamageResistance of their stats unchanged. It is combined for the same reason as the
    // regeneration.
    entity.AddOrCombine(DamageResistanceComponent{1 - stats.Armor});
    co_return entity;
}

// Minions.

Task<Entity> EntityFactory::CreateMinion(Ref<MinionStats> minionStats, Placement placement, Entity owner) {
    // The orientation is read as a direction to face, not as Euler angles; a zero vector leaves
    // the visual unrotated.
    const auto visual = co_await poolManager.SpawnAsync<MinionVisualComponent>(
        minionStats->GetPrefabAssetKey(), placement.position, LookingAlong(placement.orientation));
    Vector3 onMesh;
    // The agent is switched off while it is moved and comes back on at the point found on the
    // mesh. If there is no agent, or no mesh point near, the visual stays where it was spawned and
    // MakeMinion deals with an agent that is off the mesh.
    if (visual->NavAgent && navMeshHelper.TryGetNearestNavMeshPosition(placement.position, onMesh)) {
        visual->NavAgent->SetEnabled(false);
        visual->NavAgent->Warp(onMesh);
        visual->NavAgent->SetEnabled(true);
    }
    co_return co_await MakeMinion(visual, minionStats, placement, owner);
}

Task<Entity> EntityFactory::CreateMinionFromGameObject(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats,
                                                       Placement placement, Entity owner) {
    // This entry receives Euler angles, while MakeMinion expects a direction, so they are
    // converted first; from there on both ways of creating a minion share one convention.
    placement.orientation = FacingOf(placement.orientation);
    co_return co_await MakeMinion(visual, minionStats, placement, owner);
}

// The battle's systems read a minion's orientation as the way it faces, and turn its visual to look along it.
Task<Entity> EntityFactory::MakeMinion(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats,
                                       Placement placement, Entity owner) {
    const MinionStats& stats = *minionStats;
    // With a loaded template, or without a bar at all, this block runs through without suspending;
    // only a template still to be loaded costs a wait. It comes before BindUnit, so no entity
    // exists yet if the task is suspended here.
    Ref<IHealthBar> bar;
    if (const auto layer = uiBattle.FieldCanvasBaseLayer();
        !TrySpawnLoadedBar(stats.HealthBarPrefabAssetKey, placement.position, layer, bar)) {
        bar = co_await SpawnBar(stats.HealthBarPrefabAssetKey, placement.position, layer);
    }
    if (bar) bar->SetAnchorPosition(placement.position);

    // BindUnit switches the object on as well, but that is too late for the agent, which is
    // enabled and asked about the mesh just below.
    visual->GetSceneObject()->SetActive(true);
    if (const auto& agent = visual->NavAgent) {
        agent->Speed = stats.MovementSpeed;
        // The agent steers the movement only. Were it to rotate the object too, it would compete
        // with the battle's own turning of the visual.
        agent->UpdateRotation = false;
        agent->SetEnabled(true);
        // Off the mesh it starts beside its owner; one without an owner stays where it was put.
        if (!agent->IsOnMesh() && owner.Exists()) {
            if (const auto* ownerPlacement = owner.TryGet<PlacementComponent>()) {
                // The position is changed before BindUnit and before PlacementComponent is added,
                // so the visual and the component both start from the corrected place.
                placement.position = navMeshHelper.GetNearestNavMeshPosition(ownerPlacement->position);
            }
        }
    }
    const Entity entity = BindUnit(*visual, placement, true);

    entity.Add(MinionBehaviourComponent{minionStats, MinionState::Following});
    entity.Add(AttackStatsAccessor::Reading<MinionStats, &MinionAttack>(minionStats));
    entity.Add(UnitReactionsComponent{minionStats});
    entity.Add(PlacementComponent::From(placement));
    // A death can raise a minion from inside the pass over the health list.
    UnitTools::AddSafely(entity, HealthComponent(stats.Health, stats.Element));
    entity.Add(SideComponent{PlayerSide});
    entity.Add(AnimationSpeedComponent{stats.MovementSpeed, stats.AttackSpeed});
    entity.Add<AVisualComponent>(visual);
    entity.Add(StatisticComponent{AbilityType::Minion, stats.Id});
    // This asks only whether an owner was named, not whether it still exists as the mesh check
    // above does, so an owner that has died in the meantime is recorded all the same.
    if (!owner.IsNone()) entity.Add(OwnerComponent{owner});
    if (bar) {
        entity.Add(HealthBarAnchorComponent{bar, nullptr});
        bar->Show();
    }
    if (stats.Unstoppable) entity.Add(UnstoppableComponent{});
    if (stats.SpecialAction) entity.Add(UnitSpecialActionComponent(stats.SpecialAction));

    // The aura takes its placement, side and damage from the minion, so it has to come after those
    // components.
    if (const auto aura = stats.GetAuraStats()) co_await CreateAuraEntity(aura, entity);
    // A minion that cannot be targeted keeps its health and side; it is only the object of its
    // hurt box that is switched off.
    if (visual->HurtBox) visual->HurtBox->GetSceneObject()->SetActive(!stats.CantBeTargeted);
    // The custom logic runs after the standard components and the aura, so it can look at them or
    // change them, and before the spawn reactions, which therefore see the result.
    if (stats.MinionLogic) stats.MinionLogic->CustomSetupOnCreate(entity, minionStats);
    RunSpawnReactions(entity);
    visual->PlaySfx("Spawn");
    co_return entity;
}

// Enemies.

void EntityFactory::AskAheadForEnemies(std::span<const EnemyBatch> batches) const {
    // By key: kinds that share a figure or a bar take their instances from the top of one stack, one kind after the
    // other.
    constexpr size_t MaxKeys = 16;
    // The keys are kept as pointers into the stats of the batches. That holds because the array
    // lives no longer than this call.
    std::array<std::pair<const std::string*, int32_t>, MaxKeys> keys;
    size_t used = 0;
    // Adds up the counts of equal keys: two kinds of 5 and 3 demons with the same bar become one
    // request for 8. Empty keys and counts of zero or less are passed over. Once all 16 slots are
    // taken, a further new key is ignored, while a known one still adds up; creation does not
    // depend on the request having been made.
    const auto note = [&](const std::string& key, int32_t count) {
        if (key.empty() || count <= 0) return;
        const auto end = keys.begin() + static_cast<ptrdiff_t>(used);
        const auto kept = std::find_if(keys.begin(), end, [&](const auto& noted) { return *noted.first == key; });
        if (kept != end) {
            kept->second += count;
        } else if (used < MaxKeys) {
            keys[used++] = {&key, count};
        }
    };
    for (const EnemyBatch& batch : batches) {
        if (!batch.Stats) continue;
        note(batch.Stats->PrefabAssetKey, batch.Count);
        note(batch.Stats->HealthBarPrefabAssetKey, batch.Count);
    }
    // Asking waits until all batches are summed, so each key kept here is requested once with its
    // full count.
    for (size_t i = 0; i < used; ++i) poolManager.AskAheadFor(*keys[i].first, keys[i].second);
}

// The lists are looked up on the first call and their addresses reused for every later enemy,
// which relies on the manager keeping each list at the same address. A component type added to
// enemy creation can be added to the lookup too, provided that enemyLists has room for it.
void EntityFactory::AskAheadForEnemy() {
    if (!enemyListsFound) {
        // A battle that keeps no list of one of them asks for the others: the ask only speeds the additions up.
        enemyListCount =
            FindLists<HealthBarAnchorComponent, EnemyBehaviourComponent, AttackStatsAccessor, PlacementComponent,
                      UnitReactionsComponent, HealthComponent, SideComponent, AnimationSpeedComponent,
                      DisabledCooldownComponent, DamageResistanceComponent, AVisualComponent, ReteleportComponent>(
                entityManager, enemyLists);
        enemyListsFound = true;
    }
    // Only the filled front of the array is passed on; the slots behind it were not set by the
    // lookup.
    entityManager.AskAheadForNextEntity(std::span(enemyLists).first(enemyListCount));
}

// This is not a coroutine itself: either branch returns the task of the function that does the
// work. The stats are moved only in the branch that is taken, so they are still intact for the
// second one if the pool has nothing loaded.
Task<Entity> EntityFactory::CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                                        Placement placement) {
    AskAheadForEnemy();
    // A wave switches on dozens of demons in one frame: a loaded template gives one at once, and its creation is then
    // the one task of the entity's own.
    Ref<EnemyVisualComponent> visual;
    if (poolManager.TrySpawnLoaded(enemyStats->PrefabAssetKey, visual, placement.position,
                                   LookingAlong(placement.orientation))) {
        return CreateEnemyFromGameObject(std::move(visual), std::move(enemyStats), attackMultiplier, healthMultiplier,
                                         placement);
    }
    return LoadAndCreateEnemy(std::move(enemyStats), attackMultiplier, healthMultiplier, placement);
}

// The slower way, for a template that is not loaded yet. Once the visual has arrived, it joins the
// same creation as the quick way.
Task<Entity> EntityFactory::LoadAndCreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier,
                                               float healthMultiplier, Placement placement) {
    const auto visual = co_await poolManager.SpawnAsync<EnemyVisualComponent>(
        enemyStats->PrefabAssetKey, placement.position, LookingAlong(placement.orientation));
    co_return co_await CreateEnemyFromGameObject(visual, enemyStats, attackMultiplier, healthMultiplier, placement);
}

// The two multipliers are treated differently: health is scaled once, here, while the attack
// multiplier is stored beside the stats for later use.
Task<Entity> EntityFactory::CreateEnemyFromGameObject(Ref<EnemyVisualComponent> visual, Ref<EnemyStats> enemyStats,
                                                      float attackMultiplier, float healthMultiplier,
                                                      Placement placement) {
    const EnemyStats& stats = *enemyStats;
    Ref<IHealthBar> bar;
    if (const auto layer = uiBattle.FieldCanvasBaseLayer();
        !TrySpawnLoadedBar(stats.HealthBarPrefabAssetKey, placement.position, layer, bar)) {
        bar = co_await SpawnBar(stats.HealthBarPrefabAssetKey, placement.position, layer);
    }
    if (bar) bar->Show();

    // Comes after the bar, the one thing that may have to be awaited before this point, so a wait
    // for it leaves no entity without components in the lists.
    const Entity entity = BindUnit(*visual, placement, true);
    if (const auto& agent = visual->NavAgent) {
        agent->Speed = stats.MovementSpeed;
        agent->UpdateRotation = false;
    }

    if (bar) entity.Add(HealthBarAnchorComponent{bar, nullptr});
    entity.Add(EnemyBehaviourComponent{enemyStats, attackMultiplier, 0, false});
    entity.Add(AttackStatsAccessor::Reading<EnemyStats, &DemonAttack>(enemyStats));
    entity.Add(PlacementComponent::From(placement));
    entity.Add(UnitReactionsComponent{enemyStats});
    // The multiplier is applied before the conversion to a whole number: Health 100 with a
    // multiplier of 2.5 gives 250.
    entity.Add(HealthComponent(Numeric::ToInt(healthMultiplier * static_cast<float>(stats.Health)), stats.Element));
    entity.Add(SideComponent{EnemySide});
    // Hero and minions pass an attack speed as the second value; enemies have a constant 1 there.
    entity.Add(AnimationSpeedComponent{stats.MovementSpeed, 1});
    // Each demon gets its own random delay of up to one second, so a wave created in one frame
    // does not start thinking all at once. At time 12 a roll of 0.4 gives 12.4; with the delay
    // disabled it is 12, which is due immediately.
    const float thinkingDelay = stats.DisableInitialThinkingCooldown ? 0 : GlobalRandom.Range(0.0f, 1.0f);
    entity.Add(DisabledCooldownComponent{Now() + thinkingDelay});
    entity.Add(DamageResistanceComponent{stats.DamageResistance});
    entity.Add<AVisualComponent>(visual);
    HealthTracker::Track(*visual, stats.Name);
    if (stats.Unstoppable) entity.Add(UnstoppableComponent{});
    // Whether the camera tracks this enemy as a boss is decided by its visual, not by the
    // EnemyType in its stats.
    if (visual->Boss) {
        entity.Add(CameraVisibilityComponent{CameraVisibilityComponent::EntityType::Boss, false});
    }
    if (stats.SpecialAction) entity.Add(UnitSpecialActionComponent(stats.SpecialAction));
    if (!stats.IgnoreRespawn) entity.Add(ReteleportComponent{battleConfig.GracePeriodReteleport});

    // As for minions, the order matters: the aura reads components of the enemy, the custom logic
    // may then change the finished entity, and the spawn reactions come last.
    if (stats.AuraStats) co_await CreateAuraEntity(stats.AuraStats, entity);
    if (stats.EnemyLogic) stats.EnemyLogic->CustomSetupOnCreate(entity, enemyStats);
    RunSpawnReactions(entity);
    co_return entity;
}

// Destructibles.

Task<Entity> EntityFactory::CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                               Placement placement) {
    // The healthMultiplier is only handed on; the health is worked out together with the other
    // components after the visual has loaded.
    const auto visual = co_await poolManager.SpawnAsync<DestructibleVisualComponent>(
        destructibleStats->PrefabAssetKey, placement.position, LookingAlong(placement.orientation));
    co_return co_await CreateDestructibleFromGameObject(visual, destructibleStats, healthMultiplier, placement);
}

Task<Entity> EntityFactory::CreateDestructibleFromGameObject(Ref<DestructibleVisualComponent> visual,
                                                             Ref<DestructibleStats> destructibleStats,
                                                             float healthMultiplier, Placement placement) {
    const DestructibleStats& stats = *destructibleStats;
    Ref<IHealthBar> bar;
    if (const auto layer = uiBattle.FieldCanvasBaseLayer();
        !TrySpawnLoadedBar(stats.HealthBarPrefabAssetKey, placement.position, layer, bar)) {
        bar = co_await SpawnBar(stats.HealthBarPrefabAssetKey, placement.position, layer);
    }
    if (bar) bar->Show();

    // A destructible gets health and a side but no attack stats, no reactions and no aura, and no
    // spawn reactions are run for it. Its side comes from its stats, while for the other units it
    // is fixed in the code.
    const Entity entity = BindUnit(*visual, placement, false);
    if (bar) entity.Add(HealthBarAnchorComponent{bar, nullptr});
    entity.Add(DestructibleBehaviourComponent{destructibleStats});
    entity.Add(PlacementComponent::From(placement));
    entity.Add(HealthComponent(Numeric::ToInt(healthMultiplier * static_cast<float>(stats.Health)), stats.Element));
    entity.Add(SideComponent{stats.Side});
    // The movement speed is 0 because a destructible stands still.
    entity.Add(AnimationSpeedComponent{0, 1});
    entity.Add<AVisualComponent>(visual);
    co_return entity;
}

// With an empty key nothing happens. Otherwise the entity must already have a PlacementComponent,
// since the bar is spawned at its position.
Task<> EntityFactory::AddHealthbarComponent(Entity entity, std::string addressable, bool timer) {
    if (addressable.empty()) co_return;
    const Vector3 position = entity.Get<PlacementComponent>().position;
    const auto bar = co_await poolManager.SpawnAsync<HealthBar>(addressable, position, Quaternion::Identity,
                                                                uiBattle.FieldCanvasBaseLayer());
    bar->Show();
    // The anchor is looked up after the wait, because a pointer taken before it could have become
    // stale while the bar was loading.
    if (auto* anchor = entity.TryGet<HealthBarAnchorComponent>()) {
        if (timer) anchor->timerBar = bar;
        co_return;
    }
    // An entity without an anchor gets a new one with a single slot filled: the second for a
    // timer, the first for a health bar.
    entity.Add(timer ? HealthBarAnchorComponent{nullptr, bar} : HealthBarAnchorComponent{bar, nullptr});
}

// Attacks.

Task<Entity> EntityFactory::CreateProjectile(DamagingComponent damaging, Ref<ProjectileStats> projectileStats,
                                             Vector3 originPosition, Vector3 direction, Entity owner, Entity target,
                                             bool aoeOnDeath) {
    // With a loaded template the projectile exists before the first suspension. Otherwise the
    // visual is awaited and handed to the same LayProjectile, so both ways give the same
    // components.
    Entity created;
    if (TryCreateProjectileNow(damaging, projectileStats, originPosition, direction, owner, target, aoeOnDeath,
                               created)) {
        co_return created;
    }
    const auto visual = co_await poolManager.SpawnAsync<ProjectileVisualComponent>(
        projectileStats->PrefabAssetKey, originPosition, LookingAlong(direction));
    co_return LayProjectile(damaging, projectileStats, originPosition, direction, owner, target, aoeOnDeath, visual);
}

// False means that nothing was created and `created` is unchanged, so the caller can go on to the
// waiting path without cleaning up.
bool EntityFactory::TryCreateProjectileNow(const DamagingComponent& damaging,
                                           const Ref<ProjectileStats>& projectileStats, Vector3 originPosition,
                                           Vector3 direction, Entity owner, Entity target, bool aoeOnDeath,
                                           Entity& created) {
    Ref<ProjectileVisualComponent> visual;
    if (!poolManager.TrySpawnLoaded(projectileStats->PrefabAssetKey, visual, originPosition, LookingAlong(direction)))
        return false;
    created = LayProjectile(damaging, projectileStats, originPosition, direction, owner, target, aoeOnDeath, visual);
    return true;
}

// The owner must have a SideComponent and a UnitReactionsComponent, and a target, if one is given,
// a PlacementComponent: they are fetched with Get, not tested. A statistic on the owner is
// optional.
Entity EntityFactory::LayProjectile(const DamagingComponent& damaging, const Ref<ProjectileStats>& projectileStats,
                                    Vector3 originPosition, Vector3 direction, Entity owner, Entity target,
                                    bool aoeOnDeath, const Ref<ProjectileVisualComponent>& visual) {
    const Entity entity = entityManager.CreateEntity();
    visual->SetEntity(entity, FacingAlong(originPosition, direction));

    if (!target.IsNone()) entity.Add(TargetComponent{target, target.Get<PlacementComponent>().position, 1});
    // Piercing counts the targets passed through beyond the first: 0 gives 1, 2 gives 3, and the
    // lower bound of 1 holds even for a negative value. Launched at time 10 with a LifeTime of 3,
    // the projectile expires at 13.
    entity.Add(ProjectileComponent{projectileStats, Now() + projectileStats->LifeTime,
                                   std::max(1, projectileStats->Piercing + 1), aoeOnDeath});
    entity.Add(PlacementComponent{originPosition, direction});
    entity.Add(owner.Get<SideComponent>());
    // It carries the projectile's statuses, not the owner's.
    DamagingComponent blow = WithoutStatuses(damaging);
    blow.statuses = projectileStats->StatusesApplyOnAttack;
    // The damage is fixed at launch, so later changes to the owner's stats do not reach a
    // projectile in flight. It must be read before `blow` is moved from on the next line.
    entity.Add(AttackStatsAccessor::Fixed(blow.damage));
    entity.Add(std::move(blow));
    entity.Add<AVisualComponent>(visual);
    entity.Add(OwnerComponent{owner});
    CopyStatistic(owner, entity);
    // The reactions are copied, so a lookup on the projectile itself finds those of its owner.
    entity.Add(owner.Get<UnitReactionsComponent>());
    visual->PlaySfx("Spawn");
    return entity;
}

// Both positions are read before the wait, so the chain joins the places where the two units stood
// when it was requested, even if they move while the visual loads.
Task<Entity> EntityFactory::CreateChain(Entity owner, Entity target, int64_t statisticOwnerDefinitionId,
                                        AbilityType statisticAbilityType) {
    const Vector3 targetPosition = target.Get<PlacementComponent>().position;
    const Vector3 ownerPosition = owner.Get<PlacementComponent>().position;
    const Entity entity = entityManager.CreateEntity();
    const Vector3 direction = VectorUtils::FlatDirectionTo(ownerPosition, targetPosition);

    const auto visual = co_await poolManager.SpawnAsync<ChainVisualComponent>(std::string(ChainVisualKey),
                                                                              ownerPosition, LookingAlong(direction));
    // The line is as long as the full distance between the units, height included: from (0, 0, 0)
    // to (3, 0, 4) it is 5.
    visual->SetLine((targetPosition - ownerPosition).Length());
    visual->SetEntity(entity, FacingAlong(ownerPosition, direction));

    // The component holds the end of the chain at the target, while the visual starts at the
    // owner.
    entity.Add(PlacementComponent{targetPosition, direction});
    entity.Add<AVisualComponent>(visual);
    // A definition id of 0 means that nothing is to be credited, and the entity then goes without
    // a statistic.
    if (statisticOwnerDefinitionId != 0) {
        entity.Add(StatisticComponent{statisticAbilityType, statisticOwnerDefinitionId});
    }
    co_return entity;
}

// Damage, placement and target position are copied before the visual is awaited, because
// references into the component lists might not survive the wait.
Task<Entity> EntityFactory::CreateLaser(Entity owner, Entity target, Ref<LaserStats> laserStats) {
    const Entity entity = entityManager.CreateEntity();
    const DamagingComponent ownerDamage = GeneratorTools::GetDamaging(owner);
    const PlacementComponent ownerPlacement = owner.Get<PlacementComponent>();
    const Vector3 targetPosition = target.Get<PlacementComponent>().position;

    const auto visual = co_await poolManager.SpawnAsync<LaserVisualComponent>(
        laserStats->PrefabKey, ownerPlacement.position, LookingAlong(targetPosition - ownerPlacement.position));
    visual->SetEntity(entity, ownerPlacement);
    const auto transformOf = [](Entity unit) -> Ref<Transform> {
        const auto* unitVisual = unit.TryGet<AVisualComponent>();
        return unitVisual ? unitVisual->MyTransform : nullptr;
    };
    // The beam is given the transforms of both units and not just their positions, so it has
    // something to follow as they move. A unit without a visual yields null.
    visual->SetSourceAndTarget(transformOf(owner), transformOf(target));

    Ref<IAttackStats> attackStats = laserStats;
    Ref<IAttackStats> ownersStats;
    // The owner's stats replace the laser's own only if the laser asks for them and the owner has
    // some; in any other case the laser's stats stay.
    if (laserStats->UseOwnerAttackStats && GeneratorTools::TryGetAttackStats(owner, ownersStats)) {
        attackStats = ownersStats;
    }

    entity.Add(ownerPlacement);
    entity.Add<AVisualComponent>(visual);
    entity.Add(TargetComponent{target, targetPosition, 1});
    entity.Add(OwnerComponent{owner});
    entity.Add(LaserComponent{attackStats, 0});
    DamagingComponent damaging = ownerDamage;
    // Only the damage is changed: an owner's 80 with a DamageMult of 0.5 becomes 40. Force,
    // critical values and statuses are carried over as they are, whereas a projectile swaps the
    // statuses for its own.
    damaging.damage = Numeric::ToInt(laserStats->DamageMult * static_cast<float>(ownerDamage.damage));
    entity.Add(std::move(damaging));
    co_return entity;
}

Task<Entity> EntityFactory::CreateAoe(DamagingComponent damaging, Ref<AoeStats> aoeStats, Vector3 position,
                                      Entity owner, StatisticComponent statistic) {
    const auto visual = co_await poolManager.SpawnAsync<AoeVisualComponent>(aoeStats->PrefabAssetKey, position);
    visual->GetSceneObject()->SetActive(false);
    const Entity entity = entityManager.CreateEntity();

    // The area's own statuses come first, followed by those that arrived with the blow. The list
    // is built aside and then replaces the old one, so the incoming statuses are read before they
    // are overwritten.
    StatusList statuses;
    statuses.reserve(aoeStats->StatusesApplyOnAttack.size() + damaging.statuses.size());
    statuses.insert(statuses.end(), aoeStats->StatusesApplyOnAttack.begin(), aoeStats->StatusesApplyOnAttack.end());
    statuses.insert(statuses.end(), damaging.statuses.begin(), damaging.statuses.end());
    damaging.statuses = std::move(statuses);

    const Vector3 forward(0, 0, 1);
    visual->SetEntity(entity, {position, forward});
    // The time is read after the wait for the visual, so loading does not eat into the area's
    // life. At time 10, with AttackTiming 0.5 and VisualDuration 2, the first attack is due at
    // 10.5 and the area expires at 12.
    const float now = Now();
    AoeComponent area;
    area.NextAttack = now + aoeStats->AttackTiming;
    area.ExpirationTime = now + aoeStats->VisualDuration;
    area.InitialDelayFinishedTime = now;
    area.AoeStats = aoeStats;
    entity.Add(area);
    entity.Add(AttackStatsAccessor::Fixed(damaging.damage));
    entity.Add(std::move(damaging));
    entity.Add(PlacementComponent{position, forward});
    entity.Add(OwnerComponent{owner});
    entity.Add<AVisualComponent>(visual);

    // The list of areas is capped: an area that it did not take would never expire.
    if (!entity.Has<AoeComponent>()) co_return entity.MarkForDeletion();

    // The owner may have died while the visual was loading. Without a side the area could not be
    // told friend from foe, so it is marked for deletion; an error is logged only if the owner
    // still exists, as a dead one is an ordinary case.
    const auto* ownerSide = owner.Exists() ? owner.TryGet<SideComponent>() : nullptr;
    if (!ownerSide) {
        if (owner.Exists()) Log::Error("Owner does not have side in Aoe.");
        co_return entity.MarkForDeletion();
    }
    entity.Add(*ownerSide);
    entity.Add(owner.Get<UnitReactionsComponent>());
    // A statistic given by the caller counts only if both its id and its type are set. Otherwise
    // the area is credited to whatever its owner is credited to.
    if (statistic.ownerDefinitionId != 0 && statistic.abilityType != AbilityType::None) {
        entity.Add(statistic);
    } else {
        CopyStatistic(owner, entity);
    }

    // The cast gives null for areas with no vortex data, and they get no MovementComponent here.
    if (const auto vortex = As<AoeVortexData>(aoeStats->OptionalData)) {
        Vector3 velocity;
        if (vortex->Direction == VortexDirection::TrajectoryOfSource) {
            if (const auto* movement = owner.TryGet<MovementComponent>()) {
                const Vector3 trajectory = movement->velocity;
                // A source that hardly moves has no usable direction, so the threshold gives a
                // standing vortex instead of normalizing a vector close to zero.
                velocity = trajectory.Length() > 0.00001f ? trajectory.Normalized() : Vector3::Zero;
            }
        } else if (vortex->Direction == VortexDirection::Random) {
            velocity = GlobalRandom.OnUnitSphere();
        }
        // Keeps the vortex on its level. The length is not restored afterwards: a random (0.6,
        // 0.8, 0) becomes (0.6, 0, 0), so a steep draw gives a smaller velocity than a flat one.
        velocity.y = 0;
        entity.Add(MovementComponent(
            velocity, GlobalRandom.Range(vortex->MovementCoefficientMin, vortex->MovementCoefficientMax)));
    }

    // A warning before the area moves all three times by the same amount, which keeps the
    // distances between them. With an AppearDuration of 1 the example above becomes 11 for the end
    // of the delay, 11.5 for the attack and 13 for the expiry.
    if (aoeStats->Indicator && !aoeStats->Indicator->Visual.IsEmpty()) {
        const AoeIndicator& indicator = *aoeStats->Indicator;
        // This reference is used only up to the next wait; after it the component is looked up
        // afresh, since it may have moved or gone.
        auto& delayed = entity.Get<AoeComponent>();
        delayed.InitialDelayFinishedTime += indicator.AppearDuration;
        delayed.NextAttack += indicator.AppearDuration;
        delayed.ExpirationTime += indicator.AppearDuration;
        const auto telegraph = co_await poolManager.SpawnAsync<TelegraphAreaVisual>(indicator.Visual, position);
        // With AppearDuration 1, AttackTiming 0.5 and VisualDuration 2, the values are 1.5, 1 and
        // 2 - 0.5 - 1 = 0.5. For a VisualDuration of 1 the last would be -0.5, and the bound makes
        // it 0.
        telegraph->Setup(indicator.AppearDuration + aoeStats->AttackTiming, indicator.AppearDuration,
                         std::max(0.0f, aoeStats->VisualDuration - aoeStats->AttackTiming - indicator.AppearDuration),
                         aoeStats->Radius);
        // The wait may have outlasted the area.
        if (auto* current = entity.Exists() ? entity.TryGet<AoeComponent>() : nullptr) {
            current->OptionalIndicator = telegraph;
            current->IndicatorShowing = telegraph->Showing();
        } else {
            // With no area left to refer to the telegraph, nothing would later give it back, so it
            // returns to the pool at once.
            poolManager.Despawn(telegraph);
        }
    }
    co_return entity;
}

// The owner must have a placement and a side. The placement is copied before the wait and used for
// both the visual and the component, so the two agree.
Task<Entity> EntityFactory::CreateAuraEntity(Ref<AuraStats> auraStats, Entity owner) {
    const Entity entity = entityManager.CreateEntity();
    const PlacementComponent placement = owner.Get<PlacementComponent>();
    // The visual is optional: an aura without one gets no AVisualComponent but works out its waves
    // and damage in the same way.
    if (!auraStats->BaseVisual.IsEmpty()) {
        const auto visual =
            co_await poolManager.SpawnAsync<AuraSourceVisualComponent>(auraStats->BaseVisual, placement.position);
        visual->SetRange(auraStats->VisualRange);
        visual->Pause(false);
        entity.Add<AVisualComponent>(visual);
        visual->SetEntity(entity, placement);
    }

    const float now = Now();
    // WaveTimings needs at least one entry. At time 20, with a first timing of 0.5 and a
    // CycleDuration of 3, the first wave is due at 20.5 and the cycle ends at 23.
    entity.Add(
        AuraSourceComponent{auraStats, now + auraStats->WaveTimings.at(0), now + auraStats->CycleDuration, 0, false});
    entity.Add(placement);
    entity.Add(OwnerComponent{owner});
    entity.Add(owner.Get<SideComponent>());
    CopyStatistic(owner, entity);

    DamagingComponent damaging;
    // The first match wins. A DamagingComponent on the owner is preferred; without one the numbers
    // come from the stats of the player, minion or enemy. The status list is empty in each case,
    // and an owner of no such kind leaves the component at its defaults.
    if (const auto* ownDamage = owner.TryGet<DamagingComponent>()) {
        damaging = WithoutStatuses(*ownDamage);
    } else if (const auto* player = owner.TryGet<PlayerBehaviourComponent>()) {
        const PlayerStats& stats = *player->stats;
        damaging = {stats.Attack, stats.Force, stats.Element, {}, stats.CriticalChance, stats.CriticalMultiplier};
    } else if (const auto* minion = owner.TryGet<MinionBehaviourComponent>()) {
        const MinionStats& stats = *minion->stats;
        damaging = {stats.Attack, stats.Force, stats.Element, {}, stats.CriticalChance, stats.CriticalMultiplier};
    } else if (const auto* enemy = owner.TryGet<EnemyBehaviourComponent>()) {
        const EnemyStats& stats = *enemy->stats;
        // The stored multiplier of the enemy is applied here: an AttackPower of 20 scaled by 1.5
        // gives 30. Enemies pass 0 for both critical values.
        damaging = {Numeric::ToInt(enemy->scalingMultiplier * static_cast<float>(stats.AttackPower)),
                    stats.Force,
                    stats.Element,
                    {},
                    0,
                    0};
    }
    entity.Add(std::move(damaging));
    co_return entity;
}

// Needs no visual, so it completes without waiting. The owner must have placement, side and
// reactions. The statistic names the hex itself and not the owner, so its damage is counted under
// the hex.
Entity EntityFactory::CreateHexesSourceEntity(Entity owner, const Ref<HexStats>& hexStats) {
    const Entity entity = entityManager.CreateEntity();
    entity.Add(owner.Get<PlacementComponent>());
    entity.Add(OwnerComponent{owner});
    entity.Add(owner.Get<SideComponent>());
    entity.Add(HexComponent(hexStats));
    entity.Add(owner.Get<UnitReactionsComponent>());
    entity.Add(StatisticComponent{AbilityType::Hex, hexStats->Id});
    entity.Add(WithoutStatuses(GeneratorTools::GetDamaging(owner)));
    return entity;
}

// Drops.

namespace {

// The tests run in order: enemy, destructible, objective, and anything else gives the default. An
// enemy of a type not listed in the switch also ends at the default and is not tested further. The
// entity must exist, which both callers check first.
LootsplosionType LootsplosionOf(Entity source) {
    if (const auto* enemy = source.TryGet<EnemyBehaviourComponent>()) {
        switch (enemy->stats->EnemyType) {
            case EnemyType::Enemy: return LootsplosionType::Enemy_1;
            case EnemyType::Elite:
            case EnemyType::Boss: return LootsplosionType::Elite_Boss_1;
        }
        return LootsplosionType::Default;
    }
    if (source.Has<DestructibleBehaviourComponent>()) return LootsplosionType::Destructible;
    if (source.Has<ObjectiveComponent>()) return LootsplosionType::Chest;
    return LootsplosionType::Default;
}

}  // namespace

// The quick path may settle the request with no drop at all, and then None is returned from here
// without a second attempt. The code below runs only when the visual's asset is not loaded yet.
Task<Entity> EntityFactory::CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity sourceEntity) {
    Entity created;
    if (TryCreateDropNow(drop, value, placement, sourceEntity, created)) co_return created;

    const LootsplosionType type = sourceEntity.Exists() ? LootsplosionOf(sourceEntity) : LootsplosionType::Default;
    const auto lootsplosion = statsCache.Lootsplosions.GetOr(type);
    if (!lootsplosion) co_return Entity::None;

    Entity entity;
    // The entity is claimed before the visual is loaded, so a refusal costs no load. In that case
    // an objective's drop is handed over for recovery, and other kinds are given up.
    if (!entityManager.TryCreateEntity(entity)) {
        if (drop.DropType == DropType::ObjectiveDrop)
            dropRecovery.ScheduleForRecovery(drop, value, placement, sourceEntity);
        co_return Entity::None;
    }
    const auto visual = co_await poolManager.SpawnAsync<DropVisualComponent>(drop.DropPrefabAsset, placement.position);
    LayDrop(drop, value, placement, entity, visual, lootsplosion);
    co_return entity;
}

// True means that the request is settled, not that a drop exists: `created` is None if there is no
// lootsplosion for the source or no entity could be made. False means that the asset is not loaded
// and nothing has been done, so the caller may take the waiting path.
bool EntityFactory::TryCreateDropNow(const DropItemStats& drop, int32_t value, const Placement& placement,
                                     Entity sourceEntity, Entity& created) {
    if (!poolManager.IsLoaded(drop.DropPrefabAsset)) return false;
    created = Entity::None;
    const LootsplosionType type = sourceEntity.Exists() ? LootsplosionOf(sourceEntity) : LootsplosionType::Default;
    const auto lootsplosion = statsCache.Lootsplosions.GetOr(type);
    if (!lootsplosion) return true;

    Entity entity;
    if (!entityManager.TryCreateEntity(entity)) {
        if (drop.DropType == DropType::ObjectiveDrop)
            dropRecovery.ScheduleForRecovery(drop, value, placement, sourceEntity);
        return true;
    }
    Ref<DropVisualComponent> visual;
    poolManager.TrySpawnLoaded(drop.DropPrefabAsset, visual, placement.position);
    LayDrop(drop, value, placement, entity, visual, lootsplosion);
    created = entity;
    return true;
}

void EntityFactory::LayDrop(const DropItemStats& drop, int32_t value, const Placement& placement, Entity entity,
                            const Ref<DropVisualComponent>& visual, const Ref<LootsplosionStats>& lootsplosion) {
    // The callback keeps a pointer to this factory, so the factory has to outlive the flights that
    // may still ask it for a point on the mesh.
    LootsplosionComponent flight(
        lootsplosion, placement, [this](Vector3 point) { return navMeshHelper.GetNearestNavMeshPosition(point); },
        playerLookup.Position(), visual->Curves);
    // The landing place is copied out because `flight` is moved into the entity further down. The
    // visual and PlacementComponent are both set to where the drop will land.
    const Placement landing = flight.targetPlacement;
    visual->SetEntity(entity, landing);

    // One field serves two purposes: for an objective's drop it holds the drop's definition id,
    // for the other kinds the id of a currency.
    const int64_t optionalId =
        drop.DropType == DropType::ObjectiveDrop ? drop.DropDefinitionId : drop.OptionalCurrencyDefinitionId;
    // The duration is in milliseconds and the delay in seconds: 800 and 0.5 give 1.3. The drop
    // thus becomes collectable only after its flight is over and the extra delay has passed.
    entity.Add(LyingDropComponent{drop.DropType, value, optionalId,
                                  lootsplosion->Duration * 0.001f + drop.DropCollectionDelay});
    entity.Add(PlacementComponent::From(landing));
    entity.Add(std::move(flight));
    entity.Add<AVisualComponent>(visual);
    if (drop.DropType == DropType::AbilityDrop) {
        entity.Add(CameraVisibilityComponent{CameraVisibilityComponent::EntityType::Chest, false});
    }
}

// Objectives.

Task<Entity> EntityFactory::CreateObjective(Ref<IObjectiveDefinition> objective, Placement placement,
                                            Ref<ITriggerActionFactory> triggerActionFactory,
                                            ObjectiveRewardPosition rewardPosition) {
    // The visual is spawned with a position only; its orientation follows when the placement is
    // bound to the entity.
    const auto visual =
        co_await poolManager.SpawnAsync<ObjectiveVisualComponent>(objective->AssetPrefab, placement.position);
    co_return co_await CreateObjectiveFromGameObject(visual, objective, placement, triggerActionFactory,
                                                     rewardPosition);
}

Task<Entity> EntityFactory::CreateObjectiveFromGameObject(Ref<ObjectiveVisualComponent> visual,
                                                          Ref<IObjectiveDefinition> objective, Placement placement,
                                                          Ref<ITriggerActionFactory> triggerActionFactory,
                                                          ObjectiveRewardPosition rewardPosition) {
    // The object is active while it is bound and its special place is read, and is switched off at
    // the end, so a new objective starts hidden.
    visual->GetSceneObject()->SetActive(true);
    const Entity entity = entityManager.CreateEntity();
    visual->SetEntity(entity, placement);
    if (rewardPosition.IsActive) visual->SetRewardPosition(rewardPosition.Position);

    ObjectiveComponent state;
    state.logic = objectiveLogicFactory.Create(objective->Condition);
    for (const auto& trigger : objective->Triggers) {
        // Each trigger state can have one action. A second one ends the creation with an
        // exception, which reaches whoever awaits the task, instead of silently replacing the
        // first.
        if (state.triggers.contains(trigger.TriggerState)) {
            throw ArgumentException("The objective " + objective->Name + " has two triggers of one state.");
        }
        state.triggers.Add(trigger.TriggerState, triggerActionFactory->CreateConditionalDelayedObjectiveTriggerAction(
                                                     *objective, trigger.Action, trigger.TriggerParam));
    }
    state.stats = Make<ObjectiveStats>(objective);
    entity.Add(PlacementComponent::From(placement));
    entity.Add<AVisualComponent>(visual);

    if (!objective->AssetSpecialObjectPrefabs.empty()) {
        const auto random = CommonLocator::Get<IRandom>();
        // Without a random service the first prefab is taken, so the choice still works but is the
        // same each time.
        const auto& key = random ? RandomExtensions::RandomElement(objective->AssetSpecialObjectPrefabs, *random)
                                 : objective->AssetSpecialObjectPrefabs.front();
        const Placement spot = visual->SpecialObjectPlacement;
        const auto special = co_await poolManager.SpawnAsync<ObjectiveSpecialVisualComponent>(key, spot.position);
        const Entity specialEntity = entityManager.CreateEntity();
        special->SetEntity(specialEntity, spot);
        specialEntity.Add(PlacementComponent::From(placement));
        specialEntity.Add<AVisualComponent>(special);
        // The special object starts hidden like the objective itself. It is a separate entity, and
        // the objective's stats keep its id as the link between the two.
        special->GetSceneObject()->SetActive(false);
        state.stats->SetSpecialObject(specialEntity.id);
    }

    visual->GetSceneObject()->SetActive(false);
    // Added last, after the wait for the special object, so the battle does not come across an
    // objective whose state is still being filled. `state` must not be used after this line.
    entity.Add(std::move(state));
    co_return entity;
}

// For a visual that only has to be somewhere: it gets neither side nor health. The orientation is
// read as a direction, and the entity is created only once the visual has arrived.
Task<Entity> EntityFactory::CreateCustomVisualEntity(PlacementComponent placement, std::string assetKey) {
    const auto visual = co_await poolManager.SpawnAsync<AVisualComponent>(assetKey, placement.position,
                                                                          LookingAlong(placement.orientation));
    const Entity entity = entityManager.CreateEntity();
    entity.Add<AVisualComponent>(visual);
    entity.Add(placement);
    visual->SetEntity(entity, placement);
    co_return entity;
}

}  // namespace Tarnwick
