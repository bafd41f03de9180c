// The combat world of the system tests on a baked ground of 60 m, with what the unit logics think with: the targeting
// trees refilled each frame, the formation guide, the special actions, the behaviour steps of 0.2 s and the animations
// applied after them. Nothing walks: units stand where a test puts them.
#pragma once

#include <functional>

#include "battle/behaviours/UnitTools.h"
#include "battle/systems/CombatFixture.h"
#include "battle/systems/MinionFormationSystem.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"

namespace Tarnwick::BattleTests {

using UnitTools::AgentOf;
using UnitTools::VisualOf;

class LogicFixture : public CombatFixture {
protected:
    LogicFixture();

    /// That many behaviour steps, each one frame of 0.2 s.
    void Think(int32_t steps = 1);

    /// The hero, whose minions fight the enemies within `engagementRange` of it.
    Entity Hero(Vector3 position = {}, float engagementRange = 20);

    /// A minion kind of the logic, with an attack of 10.
    Ref<MinionStats> MinionOf(const Ref<IMinionLogicDefinition>& logic,
                              const std::function<void(MinionDefinition&)>& edit = {});
    /// Made as the entity factory makes it, with a visual whose agent stands on the ground.
    Entity Minion(Vector3 position, const Ref<MinionStats>& stats);

    /// An enemy kind of the logic, of its own archetype, with an attack of 5.
    Ref<EnemyStats> EnemyOf(const Ref<IEnemyLogicDefinition>& logic,
                            const std::function<void(EnemyArchetypeDefinition&)>& edit = {});
    Entity Demon(Vector3 position, const Ref<EnemyStats>& stats, bool onNavmesh = true);

    /// The animation states that were played since the last call, such as "state 3".
    std::vector<std::string> States(Entity unit);
    Vector3 Destination(Entity unit) const { return unit.Get<NavigationComponent>().destination; }
    Entity TargetOf(Entity unit) const { return unit.Get<TargetComponent>().targetEntity; }

    /// A visual whose agent stands on the ground where the unit does.
    void GiveAgent(Entity unit);

    MinionFormationSystem& formation;

private:
    int64_t nextArchetype = 100;
};

}  // namespace Tarnwick::BattleTests
