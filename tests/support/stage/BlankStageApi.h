// A stage service with no stages and no battle under way, whose actions all answer with an empty success. A test
// overrides what else it needs.
#pragma once

#include <vector>

#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"

namespace Tarnwick {

class BlankStageApi : public IStageApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    Ref<IStage> GetStage(int64_t) const override { return nullptr; }
    Ref<IStage> GetStageByDefinitionId(int64_t) const override { return nullptr; }
    std::vector<Ref<IStage>> GetStages() const override { return {}; }
    Ref<IActiveStage> ActiveStage() const override { return nullptr; }
    Task<Ref<StartStageResult>> StartStage(int64_t) override { co_return Make<StartStageResult>(); }
    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest>) override {
        co_return Make<WaveRewardResult>();
    }
    Task<Ref<ReviveResult>> UseRevive() override { co_return Make<ReviveResult>(); }
    Task<Ref<FinishStageResult>> FinishStage(Ref<StageResult>) override { co_return Make<FinishStageResult>(); }
    Task<Ref<DoubledStageRewardResult>> DoubleRewards() override { co_return Make<DoubledStageRewardResult>(); }
    Task<Ref<AbandonStageResult>> AbandonStage() override { co_return Make<AbandonStageResult>(); }
};

}  // namespace Tarnwick
