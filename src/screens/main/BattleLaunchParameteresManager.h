// Rebuilds the launch parameters of a battle that an earlier run of the app left unfinished, from the stage service's
// active stage, so that the home screen can offer to resume it. A manager on the root object.
#pragma once

#include <optional>
#include <vector>

#include "framework/core/IManager.h"
#include "game/launch/BattleLaunchParameters.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

struct EventSingleDungeonSettings;

class IBattleLaunchParameteresManager : public virtual Object {
public:
    virtual Task<> Load() = 0;
    /// None when no battle is in progress or its stage is in no known progression.
    virtual Ref<BattleLaunchParameters> TryRestoreBattleParameters() = 0;
    virtual Ref<BattleLaunchParameters> TryGetMainProgressBattleParameters(const Ref<IStageDefinition>& stage) = 0;
    virtual Ref<BattleLaunchParameters> TryGetElementalDungeonBattleParameters(const Ref<IStageDefinition>& stage) = 0;
    virtual Ref<BattleLaunchParameters> TryGetLiveOpsEventBattleParameters(const Ref<IStageDefinition>& stage) = 0;
};

class BattleLaunchParameteresManager final : public Behaviour, public IBattleLaunchParameteresManager, public IManager {
public:
    static void Describe(TypeBuilder<BattleLaunchParameteresManager> type);

    Task<> Initialize() override;
    Task<> Load() override { return CompletedTask(); }
    Ref<BattleLaunchParameters> TryRestoreBattleParameters() override;
    /// A base or hell chapter's stage; a chapter in both counts as base.
    Ref<BattleLaunchParameters> TryGetMainProgressBattleParameters(const Ref<IStageDefinition>& stage) override;
    /// The first dungeon, in the client's order, with a chapter that holds the stage.
    Ref<BattleLaunchParameters> TryGetElementalDungeonBattleParameters(const Ref<IStageDefinition>& stage) override;
    /// The stage of a single-dungeon event, its enemies scaled as the stage that the player has reached in the base
    /// progression.
    Ref<BattleLaunchParameters> TryGetLiveOpsEventBattleParameters(const Ref<IStageDefinition>& stage) override;

    /// The rare enemies of the live-ops events running now that the player has unlocked, in event order; none without
    /// an event table.
    static std::optional<std::vector<Ref<IEventSpawnConfiguration>>> CollectEventEnemies();
    /// The position of the stage in the chapter, or -1.
    static int32_t GetStageIndex(const IChapterDefinition& chapter, const IStageDefinition& stage);

private:
    /// The first chapter of the content that holds the stage.
    static Ref<IChapterDefinition> TryGetChapter(const IStageDefinition& stage);
    /// The equipped skin, none when the content does not hold it.
    static Ref<ISkinDefinition> GetSelectedSkin();
    /// The settings of the first single-dungeon event of the stage, whether or not it runs now.
    static Ref<EventSingleDungeonSettings> TryGetLiveOpsEvent(const IStageDefinition& stage);
};

}  // namespace Tarnwick
