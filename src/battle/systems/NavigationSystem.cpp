#include "battle/systems/NavigationSystem.h"

#include "battle/model/BattleEventController.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/AVisualComponent.h"
#include "framework/logging/Log.h"
#include "platform/navigation/NavigationAgent.h"

namespace Tarnwick {

namespace {

/// How many units ahead the walk asks for a unit's visual; the agent and transform, whose places the visual holds,
/// are asked for half as far ahead, once the visual has come in.
constexpr int32_t VisualsAhead = 16;
constexpr int32_t AgentsAhead = VisualsAhead / 2;

void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

/// An object's first two lines: its header and the fields that follow it.
void PrefetchObject(const void* address) {
    Prefetch(address);
    Prefetch(static_cast<const char*>(address) + 64);
}

}  // namespace

NavigationSystem::NavigationSystem(IRunContext& context, IBattleEvents& events, IAnimationStateChangeQueue& animations)
    : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
      animations(animations),
      navigations(Manager().GetListFor<NavigationComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      stuns(Manager().GetListFor<StunComponent>()),
      minions(Manager().GetListFor<MinionBehaviourComponent>()),
      attacks(Manager().GetListFor<AttackComponent>()) {
    events.OnPaused.Add(this, &NavigationSystem::OnGamePaused);
    events.OnUnpaused.Add(this, &NavigationSystem::OnGameUnpaused);
}

void NavigationSystem::RunMethod(int32_t entityId, NavigationComponent& navigation, PlacementComponent& placement,
                                 Ref<AVisualComponent>& visual) {
    ReadAhead(entityId);
    NavigationAgent* agent = visual ? visual->NavAgent.Get() : nullptr;
    std::optional<NavigationAgent::Motion> motion = agent ? agent->GetMotion() : std::nullopt;
    if (!motion) return;

    if (navigation.stop) {
        agent->IsStopped = true;
    } else {
        if (agent->IsStopped && !gamePaused) {
            agent->IsStopped = false;
            if (visual->Animated) visual->Animated->UnpauseAnimation();
        }
        if (navigation.refreshed) {
            agent->SetDestination(navigation.destination);
            navigation.refreshed = false;
            motion = agent->GetMotion().value_or(NavigationAgent::Motion{});
        }
    }

    Transform& transform = *visual->MyTransform;
    placement.position = transform.GetPosition();

    const Vector3 velocity = motion->Velocity;
    if (!KeepsFacing(entityId) && !velocity.IsNearZero()) {
        placement.orientation = velocity.WithY(0).Normalized();
        if (!placement.orientation.IsNearZero()) TurnTowards(transform, placement.orientation);
    }

    if (!visual->IsActiveAndEnabled()) {
        Log::Error(fmt::format("navigation still active on a disabled entity on {0}", GetEntity(entityId).ToString()));
        return;
    }

    // The agent plans at once, so there is never a path still being worked out. Turning it moves nothing.
    const bool arrived = motion->RemainingDistance <= agent->StoppingDistance;
    if (arrived && (!agent->HasPath() || velocity.IsNearZero())) {
        agent->IsStopped = true;
        const Entity unit = GetEntity(entityId);
        animations.QueueChange(unit, AnimationStates::IDLE);
        unit.LateRemove<NavigationComponent>();
    }
}

void NavigationSystem::ReadAhead(int32_t entityId) const {
    // The walk follows the order of the navigation list; a unit it skips only wastes a request.
    const int32_t at = navigations.FindIndex(entityId);
    if (at < 0) return;
    const std::span<const int32_t> ids = navigations.EntityIds();
    // Only the places are read here, never the objects' state: a request for an object being taken away is harmless.
    if (at + VisualsAhead < std::ssize(ids)) {
        if (const Ref<AVisualComponent>* ahead = visuals.Find(ids[at + VisualsAhead])) {
            Prefetch(ahead->Identity());
            if (const AVisualComponent* visual = ahead->GetEvenIfDestroyed()) {
                Prefetch(&visual->NavAgent);
                Prefetch(&visual->MyTransform);
            }
        }
    }
    if (at + AgentsAhead < std::ssize(ids)) {
        const Ref<AVisualComponent>* ahead = visuals.Find(ids[at + AgentsAhead]);
        const AVisualComponent* visual = ahead ? ahead->GetEvenIfDestroyed() : nullptr;
        if (!visual) return;
        if (const NavigationAgent* agent = visual->NavAgent.GetEvenIfDestroyed()) {
            Prefetch(visual->NavAgent.Identity());
            PrefetchObject(agent);
        }
        if (const Transform* transform = visual->MyTransform.GetEvenIfDestroyed()) PrefetchObject(transform);
    }
}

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

void NavigationSystem::TurnTowards(Transform& transform, Vector3 direction) const {
    const Quaternion rotation = transform.GetRotation();
    const Quaternion facing = Quaternion::LookRotation(direction);
    if (std::abs(Quaternion::Dot(rotation, facing)) >= FacingDot) return;
    transform.SetRotation(Quaternion::SlerpUnclamped(rotation, facing, DeltaTime() * TurnRate));
}

bool NavigationSystem::KeepsFacing(int32_t entityId) const {
    const MinionBehaviourComponent* minion = minions.Find(entityId);
    if (!minion || !minion->stats->MinionLogic || !attacks.Contains(entityId)) return false;
    return minion->stats->MinionLogic->AttacksOnTheMove();
}

}  // namespace Tarnwick
