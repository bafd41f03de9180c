// The client's copy of the player's stage records and of the run in progress. Each request gives the server's answer;
// a failure is logged and changes no cache.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IStageApi : public virtual IApi {
public:
    /// After a failure no record is found by its definition until the next good load.
    virtual Task<Ref<Result>> Load() = 0;

    // None for a stage that was never finished.
    virtual Ref<IStage> GetStage(int64_t recordId) const = 0;
    virtual Ref<IStage> GetStageByDefinitionId(int64_t definitionId) const = 0;
    /// By the StageOrder of their definitions.
    virtual std::vector<Ref<IStage>> GetStages() const = 0;
    /// None until the first load. A revive does not refresh it.
    virtual Ref<IActiveStage> ActiveStage() const = 0;

    /// Sends nothing when the wallet cannot pay.
    virtual Task<Ref<StartStageResult>> StartStage(int64_t definitionId) = 0;
    /// The answer's NewReward also holds the gold collected so far, for display.
    virtual Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest> report) = 0;
    virtual Task<Ref<ReviveResult>> UseRevive() = 0;
    virtual Task<Ref<FinishStageResult>> FinishStage(Ref<StageResult> result) = 0;
    /// Pays the currencies of the last finished run once more.
    virtual Task<Ref<DoubledStageRewardResult>> DoubleRewards() = 0;
    virtual Task<Ref<AbandonStageResult>> AbandonStage() = 0;
};

/// The version content and the currency and reward APIs must be in the common locator.
Ref<IStageApi> MakeStageApi();

namespace IPlayerProfileManagerExtensions {
/// Every mode but Hell has the base progression. A missing one is logged and gives none.
Ref<IChapterProgressionDefinition> GetChapterProgression(ProgressMode mode);
}  // namespace IPlayerProfileManagerExtensions

}  // namespace Tarnwick
