/*
 * Assembles the world in which the unit logics are tested, and the units to put in it. The
 * constructor creates the formation system and the navigation ground, then adds the systems from
 * targeting through the behaviours to the animations. A test makes a kind with MinionOf or
 * EnemyOf, places units of it with Minion or Demon, advances the world with Think, and reads back
 * components or the animator's recorded calls.
 */
#include "LogicFixture.h"

#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/EnemyBehaviourSystem.h"
#include "battle/systems/MinionBehaviourSystem.h"
#include "battle/systems/SpecialActionSystem.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"

namespace Tarnwick::BattleTests {

namespace {

// Runs from the constructor's initializer list, because the reference member `formation` must be
// bound there. Navigation is therefore registered here, ahead of the formation system; the
// constructor body would come too late.
MinionFormationSystem& CreateFormation(IConfigurator& registry) {
    RegisterNavigation();
    return *registry.CreateAndRegister<IMinionFormationGuide, MinionFormationSystem>();
}

}  // namespace

LogicFixture::LogicFixture() : formation(CreateFormation(registry)) {
    NewComponent<NavigationSurface>()->Size = {60, 60};
    SteppedWorld::Step(2);
    AddSystem<TargetingTreeSystem>();
    world.Scheduler.AddSystem(registry.Resolve<IMinionFormationGuide>());
    AddSystem<SpecialActionSystem>();
    AddSystem<MinionBehaviourSystem>(0.2f);
    AddSystem<EnemyBehaviourSystem>(0.2f);
    world.Scheduler.AddSystem(registry.Resolve<IAnimationStateChangeQueue>());
    // The behaviour steps are due at once; from here on each Think is one of them.
    Step(0);
}

void LogicFixture::Think(int32_t steps) {
    // The 0.2f has to match the interval given to both behaviour systems in the constructor, or a
    // Think is no longer one behaviour step.
    for (int32_t step = 0; step < steps; ++step) Step(0.2f);
}

Entity LogicFixture::Hero(Vector3 position, float engagementRange) {
    const Entity hero = SpawnPlayer(position);
    hero.Get<PlayerBehaviourComponent>().stats->EngagementRange = engagementRange;
    GiveVisual(hero);
    return hero;
}

Ref<MinionStats> LogicFixture::MinionOf(const Ref<IMinionLogicDefinition>& logic,
                                        const std::function<void(MinionDefinition&)>& edit) {
    return MinionKind([&](MinionDefinition& minion) {
        minion.Logic = logic;
        minion.AttackPowerMultiplier = 1;
        minion.MaxCount = 3;
        minion.MovementSpeed = 4;
        minion.ReturningMovementSpeed = 6;
        minion.AggroRange = 8;
        minion.AttackRange = 2;
        minion.KeepDistanceFromOwner = 2;
        minion.MaxDistanceFromOwner = 6;
        // Runs after the defaults, so a test can override any of them.
        if (edit) edit(minion);
    });
}

Entity LogicFixture::Minion(Vector3 position, const Ref<MinionStats>& stats) {
    const Entity minion = SpawnMinion(position, stats);
    GiveAgent(minion);
    if (stats->SpecialAction) minion.Add(UnitSpecialActionComponent(stats->SpecialAction));
    // The logic's own setup comes last, when the agent and any special action are already on the
    // unit.
    stats->MinionLogic->CustomSetupOnCreate(minion, stats);
    return minion;
}

Ref<EnemyStats> LogicFixture::EnemyOf(const Ref<IEnemyLogicDefinition>& logic,
                                      const std::function<void(EnemyArchetypeDefinition&)>& edit) {
    // A fresh id for each kind, so that two kinds in one test do not share an archetype row.
    const int64_t id = nextArchetype++;
    const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, "Demon");
    archetype->Logic = logic;
    archetype->AttackPower = 5;
    archetype->AttackDuration = 0.5f;
    archetype->AttackRange = 1;
    archetype->MovementSpeed = 3;
    if (edit) edit(*archetype);
    EnemyDefinition enemy;
    enemy.Archetype = id;
    return Make<EnemyStats>(enemy, *configuration, Factories());
}

Entity LogicFixture::Demon(Vector3 position, const Ref<EnemyStats>& stats, bool onNavmesh) {
    EnemyBehaviourComponent enemy{stats};
    enemy.scalingMultiplier = 1;
    enemy.isOnNavmesh = onNavmesh;
    const Entity demon =
        Spawn(position).Add(enemy).Add(HealthComponent(10, EntityElement{})).Add(SideComponent{EnemySide});
    GiveAgent(demon);
    if (stats->SpecialAction) demon.Add(UnitSpecialActionComponent(stats->SpecialAction));
    return demon;
}

void LogicFixture::GiveAgent(Entity unit) {
    const auto visual = GiveVisual(unit);
    visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
    visual->NavAgent->Warp(PositionOf(unit));
}

std::vector<std::string> LogicFixture::States(Entity unit) {
    std::vector<std::string> states;
    // The exchange empties the record, dropping calls of other sorts too. After "state 1" and
    // "state 3" the first call returns both, and a second call without a step between returns
    // nothing.
    for (const std::string& call : std::exchange(AnimatorOf(unit).Calls, {})) {
        if (call.starts_with("state")) states.push_back(call);
    }
    return states;
}

}  // namespace Tarnwick::BattleTests
