// How an objective's progress fills, and when it counts as completed. Each objective entity has a logic of its own,
// made from its condition when the objective is created; the objective system runs it once a frame during the wave.
#pragma once

#include "battle/model/Fwd.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/Fwd.h"
#include "battle/world/Fwd.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"

namespace Tarnwick {

class IDropTransferAnimationLogic;
class ObjectivesOverrideUIModule;
struct DropTransferAnimationComponent;

/// The steps that the logics share.
class ObjectiveLogicShared {
public:
    /// Counts a completed objective's cooldown down; at its end the objective is available again with an empty bar.
    static void Cooldown(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual);
    /// Drains the progress of an objective that the hero has left.
    static void Decay(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual);
    /// Arms the cooldown, if the objective has one, and plays the visual's completion.
    static void Complete(ObjectiveStats& stats, ObjectiveVisualComponent& visual);
    /// The first step of each update: sizes and pulses the bar.
    static void RefreshVisual(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                              ObjectiveSpecialVisualComponent* specialVisual);
};

/// The hero must stand inside for the condition's duration; the bar drains while the hero is away.
class TimedObjectiveLogic final : public IObjectiveLogic {
public:
    explicit TimedObjectiveLogic(Ref<TimedObjectiveCondition> condition);

    bool IsPlayerInRange(ObjectiveStats& stats) override;
    bool CanBeUpdated(ObjectiveStats& stats) override;
    void Start() override {}
    void Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                ObjectiveSpecialVisualComponent* specialVisual) override;
    void Finish() override {}
};

/// Completes as soon as the hero steps in; a time limit ends it without success.
class ReachObjectiveLogic final : public IObjectiveLogic {
public:
    explicit ReachObjectiveLogic(Ref<ReachObjectiveCondition> condition);

    bool IsPlayerInRange(ObjectiveStats& stats) override;
    bool CanBeUpdated(ObjectiveStats& stats) override;
    void Start() override {}
    void Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                ObjectiveSpecialVisualComponent* specialVisual) override;
    void Finish() override {}
};

/// The hero carries drops of one kind into the area, where they fly one by one to the special object until the
/// required count has landed.
class CollectingObjectiveLogic final : public IObjectiveLogic {
public:
    CollectingObjectiveLogic(Ref<CollectingObjectiveCondition> definition, IPlayerLookup& playerLookup,
                             IDropTransferAnimationFactory& transferFactory, IUIBattle& hud);

    bool IsPlayerInRange(ObjectiveStats& stats) override;
    /// It keeps being updated until its bar has reached the end.
    bool CanBeUpdated(ObjectiveStats& stats) override;
    void Start() override {}
    void Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                ObjectiveSpecialVisualComponent* specialVisual) override;
    void Finish() override {}

    const Ref<CollectingObjectiveCondition> Definition;

private:
    int32_t Delivered(const ObjectiveStats& stats) const;
    void TransferDrops(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                       ObjectiveSpecialVisualComponent* specialVisual, int32_t held, int32_t delivered);
    void CreateTransferAnimation(ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                                 ObjectiveSpecialVisualComponent* specialVisual, int32_t held, int32_t delivered);
    void UpdateExistingTransferAnimation(DropTransferAnimationComponent& transfer, int32_t targetEntityId, int32_t held,
                                         int32_t delivered) const;
    void TryCompleteObjective(ObjectiveStats& stats, int32_t delivered) const;

    IPlayerLookup& playerLookup;
    Ref<IDropTransferAnimationLogic> dropTransferAnimationLogic;
    Ref<ObjectivesOverrideUIModule> objectivesOverrideUIModule;
};

void RegisterObjectiveLogics(IObjectiveLogicFactory& factory);

}  // namespace Tarnwick
