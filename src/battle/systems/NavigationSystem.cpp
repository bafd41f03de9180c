/*
 * Keeps units that are walking to a destination in step with their navigation agents. Each pass
 * reads an agent's motion, hands over a changed destination, copies the resulting position into
 * the placement and turns the visual along the velocity. A unit that has arrived is stopped, sent
 * to idle and loses its navigation component, which ends its walk here. Stunned units are filtered
 * out of the walk, so their agents are left as they are. The pause handlers share `gamePaused`
 * with the walk, so that it doesn't start agents again during a pause.
 */
#include "battle/systems/NavigationSystem.h"

#include <algorithm>
#include <cstring>

#include "battle/model/BattleEventController.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/AVisualComponent.h"
#include "framework/logging/Log.h"
#include "platform/navigation/NavigationAgent.h"

namespace Tarnwick {

NavigationSystem::NavigationSystem(IRunContext& context, IBattleEvents& events, IAnimationStateChangeQueue& animations)
    : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
      animations(animations),
      navigations(Manager().GetListFor<NavigationComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      stuns(Manager().GetListFor<StunComponent>()),
      minions(Manager().GetListFor<MinionBehaviourComponent>()),
      attacks(Manager().GetListFor<AttackComponent>()),
      parts(*this, visuals, Manager().EntityCapacity()),
      facings(static_cast<size_t>(std::max(Manager().EntityCapacity(), 0))) {
    events.OnPaused.Add(this, &NavigationSystem::OnGamePaused);
    events.OnUnpaused.Add(this, &NavigationSystem::OnGameUnpaused);
}

void NavigationSystem::RunMethod(int32_t entityId, NavigationComponent& navigation, PlacementComponent& placement,
                                 Ref<AVisualComponent>& visual) {
    // The walk follows the order of the navigation list.
    const int32_t at = navigations.FindIndex(entityId);
    parts.AskAhead(at, true);
    AVisualComponent* const present = UnitParts::Present(visual);
    if (!present) return;
    const UnitParts::Parts& unit = parts.Of(at, entityId, *present);
    // An agent that was destroyed was switched off first, and is on no mesh.
    NavigationAgent* agent = unit.Agent;
    // With no agent or no motion the unit is left alone for this pass: its position isn't copied
    // and its arrival isn't judged.
    std::optional<NavigationAgent::Motion> motion = agent ? agent->GetMotion() : std::nullopt;
    if (!motion) return;

    // Only the agent is held here. The rest of the pass still runs, so a held unit goes on copying
    // its position and can still count as arrived.
    if (navigation.stop) {
        agent->IsStopped = true;
    } else {
        // During a pause the agent stays stopped, yet a new destination is still handed over below
        // and is walked once the game goes on.
        if (agent->IsStopped && !gamePaused) {
            agent->IsStopped = false;
            if (present->Animated) present->Animated->UnpauseAnimation();
        }
        if (navigation.refreshed) {
            agent->SetDestination(navigation.destination);
            navigation.refreshed = false;
            // Read again, because the motion taken above belongs to the old destination: a unit
            // standing at the end of its last path would otherwise count as arrived on the new
            // one.
            motion = agent->GetMotion().value_or(NavigationAgent::Motion{});
        }
    }

    // A visual not yet created has neither, and throws here as it would for a missing part.
    Transform& transform = unit.Transform ? *unit.Transform : *present->MyTransform;
    placement.position = transform.GetPosition();

    const Vector3 velocity = motion->Velocity;
    // A unit that stands has no direction to turn to, so it keeps its last orientation.
    if (!KeepsFacing(entityId) && !velocity.IsNearZero()) {
        const Facing& facing = FacingFor(at, velocity);
        placement.orientation = facing.orientation;
        if (!facing.orientation.IsNearZero()) TurnTowards(transform, facing.look);
    }

    // Position and facing are already copied by now; a disabled visual only misses the arrival
    // check.
    if (!present->IsActiveAndEnabled()) {
        Log::Error(fmt::format("navigation still active on a disabled entity on {0}", GetEntity(entityId).ToString()));
        return;
    }

    // The agent plans at once, so there is never a path still being worked out. Turning it moves nothing.
    const bool arrived = motion->RemainingDistance <= agent->StoppingDistance;
    // Being within the stopping distance isn't enough: a unit that still has a path and still
    // moves is left to come to rest first.
    if (arrived && (!agent->HasPath() || velocity.IsNearZero())) {
        agent->IsStopped = true;
        const Entity unitEntity = GetEntity(entityId);
        animations.QueueChange(unitEntity, AnimationStates::IDLE);
        unitEntity.LateRemove<NavigationComponent>();
    }
}

// Goes through the whole navigation list rather than the filtered walk, so the agents of stunned
// units are stopped as well.
void NavigationSystem::OnGamePaused() {
    gamePaused = true;
    for (const int32_t entityId : navigations.EntityIds()) {
        const Ref<AVisualComponent>* visual = visuals.Find(entityId);
        NavigationAgent* agent = visual && *visual ? (*visual)->NavAgent.Get() : nullptr;
        if (agent && agent->IsOnMesh()) agent->IsStopped = true;
    }
}

void NavigationSystem::OnGameUnpaused() {
    gamePaused = false;
    for (const int32_t entityId : navigations.EntityIds()) {
        if (stuns.Contains(entityId)) continue;
        const Ref<AVisualComponent>* visual = visuals.Find(entityId);
        NavigationAgent* agent = visual && *visual ? (*visual)->NavAgent.Get() : nullptr;
        if (agent && agent->IsOnMesh()) agent->IsStopped = false;
    }
}

// The share is of what is left, so the turn slows as it nears its end: at 1/60 of a second it is
// 0.2, which takes 18 of 90 degrees and then 14.4 of the remaining 72.
Quaternion NavigationSystem::TurnedTowards(Quaternion rotation, Vector3 direction, float seconds) {
    return Quaternion::SlerpUnclamped(rotation, Quaternion::LookRotation(direction), seconds * TurnRate);
}

// Places can pass from one unit to another as the list changes. That does no harm, since the entry
// is matched by velocity and nothing in it belongs to the unit. The reference points into
// `facings`, so use it before a call with a higher place resizes the vector.
const NavigationSystem::Facing& NavigationSystem::FacingFor(int32_t at, Vector3 velocity) {
    if (at >= 0 && static_cast<size_t>(at) >= facings.size()) facings.resize(static_cast<size_t>(at) + 1);
    Facing& facing = at >= 0 ? facings[static_cast<size_t>(at)] : unplacedFacing;
    // By its bits, so that a facing kept is exactly the one that working it out again would give.
    if (std::memcmp(&facing.velocity, &velocity, sizeof velocity) == 0) return facing;
    facing.velocity = velocity;
    // Height is dropped before the length is set to 1: (3, 1, 4) gives (0.6, 0, 0.8).
    facing.orientation = velocity.WithY(0).Normalized();
    // For a velocity straight up or down `look` keeps its older value, so a caller must check the
    // orientation before using it, as RunMethod does.
    if (!facing.orientation.IsNearZero()) facing.look = Quaternion::LookRotation(facing.orientation);
    return facing;
}

void NavigationSystem::TurnTowards(Transform& transform, Quaternion look) const {
    // As TurnedTowards, with the rotation that looks the way.
    transform.SetRotation(Quaternion::SlerpUnclamped(transform.GetRotation(), look, DeltaTime() * TurnRate));
}

bool NavigationSystem::KeepsFacing(int32_t entityId) const {
    const MinionBehaviourComponent* minion = minions.Find(entityId);
    if (!minion || !minion->stats->MinionLogic || !attacks.Contains(entityId)) return false;
    return minion->stats->MinionLogic->AttacksOnTheMove();
}

}  // namespace Tarnwick
