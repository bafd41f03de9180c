/*
 * Fills and completes three kinds of objective: standing in an area for a time, reaching it, and
 * bringing items to it. The logics keep their progress in ObjectiveStats, and each update
 * refreshes the visual before it looks at the state. Timed and reach objectives fill Progress
 * directly and finish through the shared Complete step. Collecting works in two stages: callbacks
 * on the flying items raise TargetProgress as they land, and the objective becomes Completed only
 * in an update that finds both TargetProgress and Progress at 1. A completed objective with a
 * cooldown goes on being updated, because the cooldown is counted down there.
 */
#include "battle/behaviours/objectives/ObjectiveLogics.h"

#include <algorithm>

#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/components/BattleStateComponents.h"
#include "battle/model/components/DropComponents.h"
#include "battle/model/stats/LootStats.h"
#include "battle/visuals/DropTransferAnimation.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "ecs/IRunContext.h"
#include "platform/scene/Transform.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

/// Items fly from above the hero's shoulder, a little ahead.
constexpr Vector3 TRANSFER_SOURCE_OFFSET{0, 1, 0.8f};
constexpr float TRANSFER_DELAY = 0.3f;

// False only for an objective that is completed and has no cooldown left to count. One without a
// cooldown therefore drops out of the updates for good, while one with a cooldown stays in until
// it opens again.
bool CooledDown(const ObjectiveStats& stats) {
    return stats.State != ObjectiveState::Completed || stats.Cooldown > 0;
}

/// How many items have landed, as the target progress tells.
int32_t DeliveredCount(const ObjectiveStats& stats, int32_t required) {
    // The count is not stored but worked back from the share, so it has to be rounded: 3 of 7 is
    // held as about 0.42857, and times 7 that may come out just under 3, which cutting off would
    // turn into 2.
    const float share = stats.TargetProgress.value_or(0) * static_cast<float>(required);
    return Numeric::RoundToInt(static_cast<double>(share));
}

}  // namespace

// Shared steps.

void ObjectiveLogicShared::RefreshVisual(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                         ObjectiveSpecialVisualComponent* specialVisual) {
    visual.SetSpecialObjective(Ref<ObjectiveSpecialVisualComponent>(specialVisual));
    // The radius is doubled because the bar is sized by its diameter, whereas the collider below
    // takes a radius of its own.
    visual.SetProgressBarSize(stats.Radius * 2);
    visual.SetColliderRadius(stats.ColliderRadius);
    visual.UpdateProgressBarPulsing();
}

void ObjectiveLogicShared::Cooldown(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual) {
    if (stats.Cooldown <= 0) return;
    stats.Cooldown -= runContext.DeltaTime();
    // The count may end a little below zero, as when 0.01 is left and the step is 0.02, so the end
    // is tested as "not above 0". The bar is emptied together with the state, or the objective
    // would reopen already full.
    if (stats.Cooldown > 0) return;
    stats.State = ObjectiveState::Available;
    stats.Progress = 0;
    visual.Show();
    visual.UpdateProgressBar(0);
}

void ObjectiveLogicShared::Decay(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual) {
    if (stats.Progress <= 0) return;
    stats.State = ObjectiveState::Decaying;
    // DecaySpeed is a share of the bar per second: at 0.25 a half-full bar is empty after two
    // seconds. The floor at 0 below keeps a long step from leaving a negative progress to be made
    // up later.
    stats.Progress -= runContext.DeltaTime() * stats.DecaySpeed;
    if (stats.Progress <= 0) {
        stats.State = ObjectiveState::Available;
        stats.Progress = 0;
    }
    visual.UpdateProgressBar(stats.Progress);
}

// DefaultCooldown is in milliseconds and Cooldown in seconds, so 5000 becomes 5. Progress is left
// alone and the bar is not drawn; the callers see to both.
void ObjectiveLogicShared::Complete(ObjectiveStats& stats, ObjectiveVisualComponent& visual) {
    if (stats.DefaultCooldown > 0) stats.Cooldown = stats.DefaultCooldown * 0.001f;
    stats.State = ObjectiveState::Completed;
    visual.Completed(stats.DelayAfterCompletion);
}

// Timed.

TimedObjectiveLogic::TimedObjectiveLogic(Ref<TimedObjectiveCondition>) {}

bool TimedObjectiveLogic::IsPlayerInRange(ObjectiveStats& stats) {
    return stats.PlayerInRange;
}

bool TimedObjectiveLogic::CanBeUpdated(ObjectiveStats& stats) {
    return CooledDown(stats);
}

void TimedObjectiveLogic::Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                 ObjectiveSpecialVisualComponent* specialVisual) {
    ObjectiveLogicShared::RefreshVisual(stats, visual, specialVisual);
    // This comes before the range test, so that during the cooldown a completed objective neither
    // drains nor fills, whether the hero stands inside or not.
    if (stats.State == ObjectiveState::Completed) {
        ObjectiveLogicShared::Cooldown(runContext, stats, visual);
        return;
    }
    // The visual's flag decides here, not the one in the stats that IsPlayerInRange reports.
    if (!visual.PlayerInRange) {
        ObjectiveLogicShared::Decay(runContext, stats, visual);
        return;
    }
    // With a CompletionSpeed of 4000 and a step of 0.02 seconds, an update adds 0.02 * 1000 / 4000
    // = 0.005, so the bar takes 200 updates, or four seconds.
    stats.State = ObjectiveState::Completing;
    // CompletionSpeed is in milliseconds for a full bar; a condition of no duration completes at once.
    stats.Progress =
        stats.CompletionSpeed > 0 ? stats.Progress + runContext.DeltaTime() * 1000 / stats.CompletionSpeed : 1.0f;
    if (stats.Progress >= 1) {
        stats.Progress = 1;
        ObjectiveLogicShared::Complete(stats, visual);
    }
    visual.UpdateProgressBar(stats.Progress);
}

// Reach.

ReachObjectiveLogic::ReachObjectiveLogic(Ref<ReachObjectiveCondition>) {}

bool ReachObjectiveLogic::IsPlayerInRange(ObjectiveStats& stats) {
    return stats.PlayerInRange;
}

bool ReachObjectiveLogic::CanBeUpdated(ObjectiveStats& stats) {
    return CooledDown(stats);
}

void ReachObjectiveLogic::Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                 ObjectiveSpecialVisualComponent* specialVisual) {
    const float now = runContext.TotalTime();
    // A ShowTime of 0 or less counts as not yet set, so the time limit runs from the first update
    // and not from the objective's creation.
    if (stats.ShowTime <= 0) stats.ShowTime = now;
    ObjectiveLogicShared::RefreshVisual(stats, visual, specialVisual);

    if (stats.State == ObjectiveState::Completed) {
        // The cooldown is counted here and not by the shared step because reopening must also
        // restart ShowTime. With a limit of 10, an objective shown at 1 and reopened at 20 would
        // otherwise have used up 19 and end at once.
        if (stats.Cooldown > 0) {
            stats.Cooldown -= runContext.DeltaTime();
            if (stats.Cooldown <= 0) {
                stats.State = ObjectiveState::Available;
                stats.Progress = 0;
                stats.ShowTime = now;
                visual.Show();
                visual.UpdateProgressBar(0);
            }
        }
        return;
    }

    if (visual.PlayerInRange) {
        stats.Progress = 1;
        ObjectiveLogicShared::Complete(stats, visual);
        visual.UpdateProgressBar(1);
    }
    // Whatever the entry did: the time limit is measured in the same update.
    const auto condition = As<ReachObjectiveCondition>(stats.ObjectiveCondition);
    // A limit of 0, or a condition of another type, means that the objective waits without end.
    const float limit = condition ? condition->TimeLimit : 0;
    if (limit > 0 && now - stats.ShowTime >= limit) {
        // Running out of time also ends in Completed and arms the cooldown, but Progress is not
        // raised to 1 as it is on entry. An objective that nobody reached keeps the bar it had.
        ObjectiveLogicShared::Complete(stats, visual);
        visual.UpdateProgressBar(stats.Progress);
    }
}

// Collecting.

CollectingObjectiveLogic::CollectingObjectiveLogic(Ref<CollectingObjectiveCondition> definition,
                                                   IPlayerLookup& playerLookup,
                                                   IDropTransferAnimationFactory& transferFactory, IUIBattle& hud)
    : Definition(std::move(definition)),
      playerLookup(playerLookup),
      dropTransferAnimationLogic(transferFactory.Create(Definition->TransferAnimationDefinition)),
      objectivesOverrideUIModule(hud.GetModule<ObjectivesOverrideUIModule>()) {}

bool CollectingObjectiveLogic::IsPlayerInRange(ObjectiveStats& stats) {
    return stats.PlayerInRange;
}

bool CollectingObjectiveLogic::CanBeUpdated(ObjectiveStats& stats) {
    return CooledDown(stats) || stats.Progress < 1;
}

int32_t CollectingObjectiveLogic::Delivered(const ObjectiveStats& stats) const {
    return DeliveredCount(stats, Definition->RequiredCount);
}

void CollectingObjectiveLogic::Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                      ObjectiveSpecialVisualComponent* specialVisual) {
    ObjectiveLogicShared::RefreshVisual(stats, visual, specialVisual);
    if (!stats.TargetProgress) stats.TargetProgress = 0.0f;
    // Once enough has landed no more drops are taken, even if the hero still carries some. The
    // state turns to Completed only when Progress is full too, and the test of the state keeps the
    // completion from being played again in the next update.
    if (*stats.TargetProgress >= 1) {
        ObjectiveLogicShared::Cooldown(runContext, stats, visual);
        if (stats.Progress >= 1 && stats.State != ObjectiveState::Completed) {
            stats.State = ObjectiveState::Completed;
            visual.Completed(stats.DelayAfterCompletion);
        }
        return;
    }

    // Read once at the start: an item that lands after this point is counted in the next update.
    const int32_t delivered = Delivered(stats);
    const Entity hero = playerLookup.Entity();
    if (visual.PlayerInRange) {
        stats.State = ObjectiveState::Completing;
        const auto* progression = hero.Exists() ? hero.TryGet<ProgressionStateComponent>() : nullptr;
        const int32_t held = progression ? progression->objectiveDrops.GetOr(Definition->Drop.DefinitionId, 0) : 0;
        if (held > 0 && delivered < Definition->RequiredCount) {
            TransferDrops(stats, visual, specialVisual, held, delivered);
        }
    } else {
        // The hero has a single transfer, which may belong to another objective, so it is paused
        // only if it is bound for this one. It stays on the hero and is resumed when the hero
        // comes back.
        auto* transfer = hero.Exists() ? hero.TryGet<DropTransferAnimationComponent>() : nullptr;
        if (transfer && transfer->targetEntityId == visual.Entity.id) transfer->canTransfer = false;
        // Decay drains Progress alone. TargetProgress, and with it the count of landed items,
        // survives the hero's leaving.
        ObjectiveLogicShared::Decay(runContext, stats, visual);
    }
    TryCompleteObjective(stats, delivered);
}

// The caller has found a held amount above 0, which it can only read from a hero that exists, so
// the hero is not tested again here.
void CollectingObjectiveLogic::TransferDrops(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                             ObjectiveSpecialVisualComponent* specialVisual, int32_t held,
                                             int32_t delivered) {
    auto* transfer = playerLookup.Entity().TryGet<DropTransferAnimationComponent>();
    if (!transfer) {
        CreateTransferAnimation(stats, visual, specialVisual, held, delivered);
        return;
    }
    UpdateExistingTransferAnimation(*transfer, visual.Entity.id, held, delivered);
}

void CollectingObjectiveLogic::CreateTransferAnimation(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                                       ObjectiveSpecialVisualComponent* specialVisual, int32_t held,
                                                       int32_t delivered) {
    // Without a transfer logic nothing could fly, and the count would never land.
    if (!dropTransferAnimationLogic) return;
    // The callbacks can outlive this logic: the hero's transfer holds the animation until its last item lands.
    const int64_t dropId = Definition->Drop.DefinitionId;
    // The callbacks are set once and serve the later transfers of this logic as well. They capture
    // what they need instead of the logic itself; the player lookup is held as a bare pointer and
    // must outlive them.
    if (!dropTransferAnimationLogic->OnItemTransferStarted) {
        IPlayerLookup* const player = &playerLookup;
        const Ref<ObjectivesOverrideUIModule> hudModule = objectivesOverrideUIModule;
        dropTransferAnimationLogic->OnItemTransferStarted = [player, hudModule, dropId] {
            const Entity hero = player->Entity();
            auto* progression = hero.Exists() ? hero.TryGet<ProgressionStateComponent>() : nullptr;
            if (!progression) return;
            // The item leaves the hero's stock when it takes off, not when it lands, and the HUD
            // is given the same new amount.
            const int32_t left = progression->objectiveDrops.GetOr(dropId, 0) - 1;
            progression->objectiveDrops[dropId] = left;
            if (hudModule) hudModule->SetHeldDropAmount(dropId, left);
        };
    }
    if (!dropTransferAnimationLogic->OnItemTransferEnded) {
        // The visual is pooled: once this objective is gone it may serve another, whose bar this must not move.
        const Ref<ObjectiveStats> objective(&stats);
        const Weak<ObjectiveVisualComponent> objectiveVisual(&visual);
        const Entity objectiveEntity = visual.Entity;
        const int32_t required = Definition->RequiredCount;
        dropTransferAnimationLogic->OnItemTransferEnded = [objective, objectiveVisual, objectiveEntity, required] {
            // Each landing reads the count back and adds one: with 5 required and 0.6 reached, 3
            // becomes 4 and the share 0.8. The stats are held by a counted reference, so the
            // landing still counts when the visual has gone.
            const int32_t landed = DeliveredCount(*objective, required) + 1;
            objective->TargetProgress =
                required > 0 ? std::clamp(static_cast<float>(landed) / static_cast<float>(required), 0.0f, 1.0f) : 1.0f;
            const auto bar = objectiveVisual.Lock();
            if (!bar || bar->Entity != objectiveEntity) return;
            bar->UpdateProgressBar(objective->Progress);
            bar->PlaySfx("ItemCollected");
        };
    }

    // Without a special object the items fly to the objective itself.
    Ref<Transform> target =
        specialVisual && specialVisual->MyTransform ? specialVisual->MyTransform : visual.MyTransform;
    DropTransferAnimationComponent transfer;
    transfer.targetEntityId = visual.Entity.id;
    // Only as many as are still needed set off: holding 10, with 8 required and 3 delivered, 5
    // will fly. The caller's tests make both numbers positive.
    transfer.remainingAmount = std::min(held, Definition->RequiredCount - delivered);
    transfer.animatedAmount = 0;
    transfer.nextTransferStartTime = 0;
    transfer.canTransfer = true;
    transfer.dropId = dropId;
    transfer.transferLogic = dropTransferAnimationLogic;
    transfer.delay = TRANSFER_DELAY;
    transfer.destination = target ? target->GetPosition() : Vector3{};
    transfer.sourceOffset = TRANSFER_SOURCE_OFFSET;
    playerLookup.Entity().Add(std::move(transfer));
}

void CollectingObjectiveLogic::UpdateExistingTransferAnimation(DropTransferAnimationComponent& transfer,
                                                               int32_t targetEntityId, int32_t held,
                                                               int32_t delivered) const {
    // The hero delivers to one objective at a time.
    if (transfer.targetEntityId != targetEntityId) return;
    transfer.canTransfer = true;
    // Tops up a transfer when the hero has gathered more. With 2 remaining, 1 animated, 10 held, 8
    // required and 1 delivered, pending is 3 and room is 4, so 4 are added; pending 7 and
    // delivered 1 then make up the 8.
    const int32_t pending = transfer.remainingAmount + transfer.animatedAmount;
    if (pending >= held) return;
    const int32_t room = Definition->RequiredCount - pending - delivered;
    if (room > 0) transfer.remainingAmount += std::min(held - pending, room);
}

// Leaves the state alone: setting TargetProgress to 1 sends the next update into its first branch,
// which completes the objective. A required count of 0 gets here in the first update, since 0
// delivered is not below it.
void CollectingObjectiveLogic::TryCompleteObjective(ObjectiveStats& stats, int32_t delivered) const {
    if (delivered < Definition->RequiredCount || stats.State == ObjectiveState::Completed) return;
    stats.TargetProgress = 1.0f;
    if (stats.DefaultCooldown > 0) stats.Cooldown = stats.DefaultCooldown * 0.001f;
}

void RegisterObjectiveLogics(IObjectiveLogicFactory& factory) {
    factory.CreateFactory<TimedObjectiveCondition, TimedObjectiveLogic>();
    factory.CreateFactory<ReachObjectiveCondition, ReachObjectiveLogic>();
    factory.CreateFactory<CollectingObjectiveCondition, CollectingObjectiveLogic>();
}

}  // namespace Tarnwick
