#include "battle/systems/AnimationStateSystem.h"

#include <algorithm>

#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/AnimatorModules.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

IAnimatedVisual* AnimatedOf(const Ref<AVisualComponent>* visual) {
    return visual && *visual ? (*visual)->Animated.Get() : nullptr;
}

}  // namespace

AnimationStateSystem::AnimationStateSystem(IRunContext& context, IBattleEvents& events, IPlayerLookup& playerLookup)
    : AEntitySystem(context),
      playerLookup(playerLookup),
      visuals(Manager().GetListFor<AVisualComponent>()),
      speeds(Manager().GetListFor<AnimationSpeedComponent>()),
      stuns(Manager().GetListFor<StunComponent>()),
      minions(Manager().GetListFor<MinionBehaviourComponent>()) {
    // A frame in which every unit strikes, walks or stops queues a change for each: the queue has room for them from
    // the start, so that a long battle's rare crowded frame takes no memory.
    queue.reserve(static_cast<size_t>(std::max(Manager().EntityCapacity(), 0)));
    events.OnPaused.Add(this, &AnimationStateSystem::OnPaused);
    events.OnUnpaused.Add(this, &AnimationStateSystem::OnUnpaused);
    events.OnPlayerWin.Add(this, [this] { OnBattleEnded(true); });
    events.OnPlayerLose.Add(this, [this] { OnBattleEnded(false); });
}

void AnimationStateSystem::Run() {
    // An animator may queue more; those are applied in this run too. Indices stay good while the queue grows.
    for (size_t next = 0; next < queue.size(); ++next) {
        const AnimationStateChange change = queue[next];
        // A unit deleted since may have handed its slot to a new one, which must not take its animation.
        if (!change.entity.Exists()) continue;
        IAnimatedVisual* animated = AnimatedOf(visuals.Find(change.entity.id));
        const AnimationSpeedComponent* speed = speeds.Find(change.entity.id);
        // A unit that has lost its visual or its speeds since the change was queued is passed over.
        if (!animated || !speed) continue;
        animated->SetAnimationState(change.newAnimationState);
        animated->SetWalkSpeed(speed->walkSpeed);
        animated->SetAttackSpeed(speed->attackSpeed);
    }
    queue.clear();
}

void AnimationStateSystem::OnPaused() {
    for (const Ref<AVisualComponent>& visual : visuals.Values()) {
        if (IAnimatedVisual* animated = AnimatedOf(&visual)) animated->PauseAnimation();
    }
}

void AnimationStateSystem::OnUnpaused() {
    const auto ids = visuals.EntityIds();
    const auto values = visuals.Values();
    for (size_t position = 0; position < ids.size(); ++position) {
        // A stunned unit stays still until its stun ends.
        if (stuns.Contains(ids[position])) continue;
        if (IAnimatedVisual* animated = AnimatedOf(&values[position])) animated->UnpauseAnimation();
    }
}

void AnimationStateSystem::OnBattleEnded(bool win) {
    UnpausePlayer(win);
    OnUnpaused();
}

Task<> AnimationStateSystem::UnpausePlayer(bool win) {
    const int32_t ending = win ? AnimationStates::WIN : AnimationStates::LOSE;
    // Handles, not ids: a minion deleted during a wait may have handed its slot to a drop or an enemy.
    std::vector<Entity> army;
    for (const int32_t minionId : minions.EntityIds()) army.push_back(GetEntity(minionId));
    for (const Entity minion : army) {
        if (!minion.Exists()) continue;
        minion.TryRemove<MovementComponent>();
        IAnimatedVisual* animated = AnimatedOf(visuals.Find(minion.id));
        if (!animated) continue;
        animated->SetAnimationState(ending);
        co_await WaitForPlayerToStand();
    }

    const Entity player = playerLookup.Entity();
    if (!player.Exists()) co_return;
    const Ref<AVisualComponent>* visual = visuals.Find(player.id);
    Ref<AnimatedPlayerVisualModule> module;
    if (visual && *visual) module = As<AnimatedPlayerVisualModule>((*visual)->Animated);
    if (!module) co_return;
    module->SetAnimationState(ending);
    co_await WaitForPlayerToStand();
    if (!module) co_return;
    if (win) module->GetTransform()->SetLocalRotation(Quaternion::Euler({0, 180, 0}));
    module->UnpauseAnimation();
}

Task<> AnimationStateSystem::WaitForPlayerToStand() {
    for (;;) {
        const Entity player = playerLookup.Entity();
        if (!player.Exists() || !player.TryRemove<MovementComponent>()) co_return;
        co_await NextFrame();
    }
}

}  // namespace Tarnwick
