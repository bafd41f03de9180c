#include "screens/main/BattleLaunchParameteresManager.h"
#include "runtime/TypeInfo.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

bool Contains(const std::vector<Selection<IChapterDefinition>>& chapters, int64_t chapterId) {
    return std::ranges::any_of(chapters,
                               [chapterId](const auto& chapter) { return chapter.DefinitionId == chapterId; });
}

}  // namespace

void BattleLaunchParameteresManager::Describe(TypeBuilder<BattleLaunchParameteresManager> type) {
    type.Base<Behaviour>();
}

Task<> BattleLaunchParameteresManager::Initialize() {
    CommonLocator::Register<IBattleLaunchParameteresManager>(Ref<IBattleLaunchParameteresManager>(this));
    return CompletedTask();
}

int32_t BattleLaunchParameteresManager::GetStageIndex(const IChapterDefinition& chapter,
                                                      const IStageDefinition& stage) {
    const auto& stages = chapter.StageDefinitions;
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].DefinitionId == stage.Id) return static_cast<int32_t>(i);
    }
    return -1;
}

std::optional<std::vector<Ref<IEventSpawnConfiguration>>> BattleLaunchParameteresManager::CollectEventEnemies() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return std::nullopt;
    std::vector<Ref<LiveOpsEventDefinition>> events;
    if (!content->TryGetAll<LiveOpsEventDefinition>(events)) return std::nullopt;
    const auto time = CommonLocator::TryGet<ITime>();
    const auto requirements = CommonLocator::TryGet<IRequirementCheckerClient>();
    const DateTime now = time ? time->DateTime() : DateTime::UtcNow();
    std::vector<Ref<IEventSpawnConfiguration>> enemies;
    for (const auto& event : events) {
        const auto [start, end] = event->RunningAt(now);
        if (!(start < now && now < end)) continue;
        if (!requirements || !requirements->Evaluate(event->UnlockRequirement)) continue;
        const auto dungeon = As<EventSingleDungeonSettings>(event->Settings);
        if (!dungeon) continue;
        enemies.insert(enemies.end(), dungeon->RareEnemies.begin(), dungeon->RareEnemies.end());
    }
    return enemies;
}

Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryRestoreBattleParameters() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    const auto active = stages ? stages->ActiveStage() : nullptr;
    if (!active || active->Stage.IsEmpty()) return nullptr;
    const auto stage = active->Stage.GetOrDefault();
    if (!stage) return nullptr;
    return TryGetMainProgressBattleParameters(stage);
}

Ref<BattleLaunchParameters> BattleLaunchParameteresManager::TryGetMainProgressBattleParameters(
    const Ref<IStageDefinition>& stage) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content || !stage) return nullptr;
    Ref<IChapterDefinition> chapter;
    for (const auto& candidate : content->GetAll<ChapterDefinition>()) {
        if (GetStageIndex(*candidate, *stage) >= 0) {
            chapter = candidate;
            break;
        }
    }
    if (!chapter) return nullptr;

    const auto settings = content->FirstOrDefault<GameSettingsDefinition>();
    if (!settings) {
        Log::Error("Game settings was not loaded from version content");
        return nullptr;
    }
    const auto base = content->Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId);
    if (!base) {
        Log::Error(Format("Chapter progression definition not found for base mode - definition id {0}",
                          settings->BaseChapterProgressionDefinitionId));
        return nullptr;
    }
    const auto hell = content->Find<ChapterProgressionDefinition>(settings->HellChapterProgressionDefinitionId);
    if (!hell) {
        Log::Error(Format("Chapter progression definition not found for hell mode - definition id {0}",
                          settings->HellChapterProgressionDefinitionId));
        return nullptr;
    }
    const bool inBase = Contains(base->Chapters, chapter->Id);
    const bool inHell = Contains(hell->Chapters, chapter->Id);
    if (!inBase && !inHell) return nullptr;

    const int32_t index = GetStageIndex(*chapter, *stage);
    const auto parameters = Make<BattleLaunchParameters>();
    parameters->ChapterDefinition = chapter;
    parameters->StageDefinition = stage;
    parameters->StageOrder = index + 1;
    parameters->Mode = inBase ? ProgressMode::Base : ProgressMode::Hell;
    if (inBase) parameters->EventEnemies = CollectEventEnemies().value_or(std::vector<Ref<IEventSpawnConfiguration>>{});
    return parameters;
}

}  // namespace Tarnwick
