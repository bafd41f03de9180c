// Rebuilds the launch parameters of a battle that an earlier run of the app left unfinished, from the stage service's
// active stage, so that the home screen can offer to resume it. A manager on the root object.
#pragma once

#include <optional>
#include <vector>

#include "framework/core/IManager.h"
#include "game/launch/BattleLaunchParameters.h"
#include "platform/scene/Behaviour.h"

namespace Tarnwick {

class IBattleLaunchParameteresManager : public virtual Object {
public:
    virtual Task<> Load() = 0;
    /// None when no battle is in progress or its stage is in no known progression.
    virtual Ref<BattleLaunchParameters> TryRestoreBattleParameters() = 0;
    virtual Ref<BattleLaunchParameters> TryGetMainProgressBattleParameters(const Ref<IStageDefinition>& stage) = 0;
};

class BattleLaunchParameteresManager final : public Behaviour, public IBattleLaunchParameteresManager, public IManager {
public:
    static void Describe(TypeBuilder<BattleLaunchParameteresManager> type);

    Task<> Initialize() override;
    Task<> Load() override { return CompletedTask(); }
    Ref<BattleLaunchParameters> TryRestoreBattleParameters() override;
    /// A base or hell chapter's stage; a chapter in both counts as base.
    Ref<BattleLaunchParameters> TryGetMainProgressBattleParameters(const Ref<IStageDefinition>& stage) override;

    /// The rare enemies of the live-ops events running now that the player has unlocked, in event order; none without
    /// an event table.
    static std::optional<std::vector<Ref<IEventSpawnConfiguration>>> CollectEventEnemies();
    /// The position of the stage in the chapter, or -1.
    static int32_t GetStageIndex(const IChapterDefinition& chapter, const IStageDefinition& stage);
};

}  // namespace Tarnwick
