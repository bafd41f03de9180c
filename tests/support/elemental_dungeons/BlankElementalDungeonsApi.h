// An elemental-dungeons service with the dungeons of `models`, none of them playable, no schedule, and actions that all
// answer with an empty success. A test overrides what else it needs.
#pragma once

#include <vector>

#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"

namespace Tarnwick {

class BlankElementalDungeonsApi : public IElementalDungeonsApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    Task<Ref<Result>> TryReload() override { co_return Make<Result>(); }
    const std::vector<Ref<ElementalDungeonModel>>& ElementalDungeonModels() const override { return models; }
    Ref<IElementalDungeonScheduleDefinition> ElementalDungeonScheduleDefinition() const override { return nullptr; }
    Task<Ref<Result>> UseAttempt(Ref<ElementalDungeonModel>) override { co_return Make<Result>(); }
    Task<Ref<Result>> BuyAttempt(Ref<ElementalDungeonModel>) override { co_return Make<Result>(); }
    Task<Ref<Result>> LevelUpStage(Ref<ElementalDungeonModel>) override { co_return Make<Result>(); }
    bool AnyDungeonPlayable() const override { return false; }
    Task<Ref<Result>> UnlockDungeon(Ref<ElementalDungeonModel>) override { co_return Make<Result>(); }
    Task<Ref<LoadElementalDungeonsResult>> CheatUnlockAllDungeons() override {
        co_return Make<LoadElementalDungeonsResult>();
    }
    Task<Ref<Result>> CheatLevelUpAllDungeons() override { co_return Make<Result>(); }

    std::vector<Ref<ElementalDungeonModel>> models;
};

}  // namespace Tarnwick
