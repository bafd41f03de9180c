/*
 * Builds the world that the combat tests run in and gives them helpers to watch it. The
 * constructor makes the component lists, registers the combat services, then creates a director
 * entity and hands it to the director lookup, so a test body starts with all of this in place.
 * Reactions added through React write into the shared reactionLog, and random draws come from a
 * queue that a test fills. The destructor takes that random out of the common locator again.
 */
#include "CombatFixture.h"

#include "battle/behaviours/Module.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/DropResolver.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/DamageSystems.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/core/CommonLocator.h"

namespace Tarnwick::BattleTests {

namespace {

// The fold goes through the types in order and creates a list just where the manager has none, so
// naming a type whose list already exists changes nothing. Both branches are void, which gives the
// conditional a single type.
template <class... T>
void EnsureLists(IEntityManager& manager) {
    ((manager.Contains<T>() ? void() : void(manager.CreateComponentList<T>())), ...);
}

template <class... T>
void EnsureSmallLists(IEntityManager& manager) {
    ((manager.Contains<T>() ? void() : void(manager.CreateSmallComponentList<T>())), ...);
}

}  // namespace

double ScriptedRandom::NextDouble() {
    // Running out of queued values is no error: later draws give Otherwise, which is 0.5 until a
    // test changes it.
    if (Queued.empty()) return Otherwise;
    const double value = Queued.front();
    Queued.pop_front();
    return value;
}

CombatFixture::CombatFixture() {
    EnsureLists<DyingComponent, HealthHealedComponent, PermanentDeathComponent, DamageResistanceComponent,
                ShieldComponent, InvulnerabilityStatusComponent, SlowComponent, OverhealComponent, PoisonComponent,
                DecayComponent, GradualSpeedupComponent, TerminalDeathComponent, ChainLightningComponent,
                CriticalBonusStatusComponent, UnstoppableComponent, LimitLootComponent, ExclusiveTargetComponent,
                StickyTargetComponent, ProjectileComponent, BounceComponent, HealthBarAnchorComponent,
                StatisticComponent, LootsplosionComponent, DropTransferAnimationComponent, AuraWaveComponent,
                BoomerangComponent, LaserComponent, EliteComponent, DirectorCountedComponent, AttackStatsAccessor,
                VanishingComponent, MovementCommandDestinationComponent>(manager);
    // These two lists are created with a number of their own, so they cannot go through
    // EnsureLists and repeat its check by hand.
    if (!manager.Contains<AoeComponent>()) manager.CreateComponentList<AoeComponent>(200);
    if (!manager.Contains<BombardmentComponent>()) manager.CreateComponentList<BombardmentComponent>(30);
    EnsureSmallLists<HealthRegenerationComponent, HealingSourceComponent, AuraSourceComponent, DropPoolsStateComponent,
                     DropRecoveryComponent, AoePathComponent, HexComponent, BossFightComponent, GoldRushStateComponent,
                     EventTargetComponent>(manager);

    CommonLocator::Register<IRandom>(random);
    pools = NewComponent<GamePoolManager>();
    registry.Register<IGamePoolManager>(pools);
    navMesh = NewComponent<NavMeshHelper>();
    registry.Register<INavMeshLocator>(navMesh);
    statistics = registry.CreateAndRegister<IStatisticManager>();
    statusManager = registry.CreateAndRegister<IStatusManager>();
    registry.CreateAndRegister<IAoeGeneratorSelector>();
    hitResolver = registry.CreateAndRegister<IHitResolver>();
    directorLookup = registry.CreateAndRegister<IGameDirectorLookup>();
    RegisterBehaviourConversions(registry);
    registry.CreateAndRegister<IDropRecovery>();
    registry.CreateAndRegister<IStatsCache>();
    factory = Make<RecordingFactory>(manager);
    registry.Register<IEntityFactory>(factory);
    dropResolver = registry.CreateAndRegister<IDropResolver>();
    director = manager.CreateEntity().Add(Make<GameDirectorStateComponent>());
    directorLookup->SetActiveGameDirector(director);
    Ref<IAnimationStateChangeQueue> animations;
    // The queue is created only if nothing is registered for it yet; the resolved reference serves
    // just for this check.
    if (!registry.TryResolve(animations)) registry.CreateAndRegister<IAnimationStateChangeQueue>();
}

CombatFixture::~CombatFixture() {
    // The locator is reached statically and outlives the fixture, so the entry is cleared to keep
    // one test's random from reaching the next.
    CommonLocator::Register<IRandom>(nullptr);
}

// A unit keeps one set of reactions. Later calls find the component and return the same object, so
// reactions from several React calls add up instead of replacing each other.
IUnitReactions& CombatFixture::ReactionsOf(Entity unit) {
    if (const auto* own = unit.TryGet<UnitReactionsComponent>()) return *own->reactions;
    const auto reactions = Make<AReactiveStats>();
    unit.Add(UnitReactionsComponent{reactions});
    return *reactions;
}

// The reaction gets three callables, for one entity, two entities, and two entities with a number,
// so it can sit in lists that are raised in different ways. They capture the fixture, so the
// reaction must not be raised after the fixture is gone.
void CombatFixture::React(Entity unit, ReactionList IUnitReactions::* list, std::string name, bool answer) {
    auto reaction = Make<AnonymousReaction>();
    const auto describe = [](Entity entity) {
        return entity.IsNone() ? std::string("none") : fmt::format("{}", entity.id);
    };
    reaction->OneEntity = [this, name, answer, describe](Entity source) {
        reactionLog.push_back(fmt::format("{} {}", name, describe(source)));
        return answer;
    };
    reaction->TwoEntities = [this, name, answer, describe](Entity source, Entity other) {
        reactionLog.push_back(fmt::format("{} {} {}", name, describe(source), describe(other)));
        return answer;
    };
    // The number arrives by reference but is only logged, never changed: name "hurt", source 3,
    // other 7 and value 10 give "hurt 3 7 10".
    reaction->TwoEntitiesInt = [this, name, answer, describe](Entity source, Entity other, int32_t& value) {
        reactionLog.push_back(fmt::format("{} {} {} {}", name, describe(source), describe(other), value));
        return answer;
    };
    (ReactionsOf(unit).*list).push_back(reaction);
}

Ref<IStatusSource> CombatFixture::Status(const Ref<IStatusDefinition>& definition) {
    return registry.Resolve<IStatusFactory>()->Create(definition);
}

// Looks for a visual under the unit's id and makes one only when there is none.
Ref<AVisualComponent> CombatFixture::VisualFor(Entity unit) {
    const auto* visual = manager.GetListFor<AVisualComponent>().Find(unit.id);
    return visual ? *visual : GiveVisual(unit);
}

}  // namespace Tarnwick::BattleTests
