/*
 * Play announces a transfer and starts an asynchronous spawn. Once the visual is there, its item
 * joins a list that Update moves along the curves by the run's delta time, and on arrival the
 * visual goes back to the pool. A failed spawn also raises the end event, so that whoever waits
 * for the delivery is not left hanging. Items still spawning are counted apart, which keeps
 * AnimatedCount right before they reach the list.
 */
#include "battle/visuals/DropTransferAnimation.h"

#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/Optional.h"
#include "data/version_contents/IVersionContent.h"
#include "ecs/IRunContext.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ObjectDropTransferAnimationParameters::Describe(TypeBuilder<ObjectDropTransferAnimationParameters> type) {
    type.Base<Asset>().Fields(FIELD(DistanceOverLifetime), FIELD(HeightOverLifetime), FIELD(SizeOverLifetime),
                              FIELD(Duration), FIELD(HeightMult), FIELD(ScaleDispersion));
}

ObjectDropTransferAnimationLogic::ObjectDropTransferAnimationLogic(
    const Ref<ObjectDropTransferAnimationDefinition>& definition, IGamePoolManager& poolManager,
    IRunContext& runContext)
    : poolManager(poolManager),
      runContext(runContext),
      animationParameters(Assets::Load<ObjectDropTransferAnimationParameters>(definition->AnimationParametersSO)) {
    // Items must arrive even when their flight has no look.
    if (!animationParameters) animationParameters = Make<ObjectDropTransferAnimationParameters>();
}

void ObjectDropTransferAnimationLogic::Play(int64_t dropId, Vector3 source, Vector3 destination) {
    const auto drop = CommonLocator::Get<IVersionContent>()->Find<DropDefinition>(dropId);
    // Returns before the start event, so an unknown drop leaves no transfer waiting for its end.
    if (!drop) return Log::Error(Format("Drop definition with id {0} doesn't exist", dropId));
    if (OnItemTransferStarted) OnItemTransferStarted();
    SpawnVisual(drop->PrefabAsset, source, destination);
}

// The key is taken by value because the task can outlive the caller's string while it waits for
// the spawn.
Task<> ObjectDropTransferAnimationLogic::SpawnVisual(std::string key, Vector3 source, Vector3 destination) {
    ++spawning;
    // Try turns a failure into a result, so the count goes down again on both paths.
    auto spawned = co_await Try(poolManager.SpawnAsync<AVisualComponent>(key, source, Quaternion::Identity));
    --spawning;
    if (!spawned) {
        Log::Error(spawned.Error, "The drop " + key + " is delivered without its flight");
        if (OnItemTransferEnded) OnItemTransferEnded();
        co_return;
    }
    // A dispersion of 0.2 gives each item a fixed scale between 0.8 and 1.2 for its whole flight.
    const float dispersion = animationParameters->ScaleDispersion;
    animatedVisuals.push_back({.Visual = spawned.Get(),
                               .Source = source,
                               .Destination = destination,
                               .Scale = 1 + VisualRandom.Range(-dispersion, dispersion)});
}

void ObjectDropTransferAnimationLogic::Advance(AnimatedVisual& item) const {
    const ObjectDropTransferAnimationParameters& flight = *animationParameters;
    // With a Duration of 2, a frame of 0.5 s adds 0.25. The cap at exactly 1 marks arrival, and a
    // Duration of 0 arrives in the first update.
    item.Progress = flight.Duration > 0 ? std::min(item.Progress + runContext.DeltaTime() / flight.Duration, 1.0f) : 1;
    // Progress has already moved on, so an item whose visual has gone is still delivered on time.
    if (!item.Visual) return;
    const Vector3 along =
        Vector3::Lerp(item.Source, item.Destination, flight.DistanceOverLifetime.Evaluate(item.Progress));
    // Added on top of the straight path: a curve value of 0.5 with a HeightMult of 3 lifts the
    // item by 1.5.
    const float height = flight.HeightOverLifetime.Evaluate(item.Progress) * flight.HeightMult;
    item.Visual->GetTransform()->SetPosition(along + Vector3::Up * height);
    Optional::SetScale(item.Visual, item.Scale * flight.SizeOverLifetime.Evaluate(item.Progress));
}

void ObjectDropTransferAnimationLogic::Update() {
    // By index: a callback may start another item.
    for (size_t i = 0; i < animatedVisuals.size(); ++i) {
        // The reference lasts only for this call. A callback further down may grow the list and
        // move its items.
        Advance(animatedVisuals[i]);
        if (animatedVisuals[i].Progress < 1) continue;
        if (const auto visual = animatedVisuals[i].Visual) {
            // The same pool serves the drops on the ground.
            Optional::SetScale(visual, 1);
            poolManager.Despawn(visual);
        }
        // The item is still in the list here, so AnimatedCount includes it and IsRunning is true
        // even in the callback of the last one.
        if (OnItemTransferEnded) OnItemTransferEnded();
    }
    // Removed after the loop, so that the indexes hold while it runs. Items added by a callback
    // have not arrived and stay.
    std::erase_if(animatedVisuals, [](const AnimatedVisual& item) { return item.Progress >= 1; });
}

}  // namespace Tarnwick
