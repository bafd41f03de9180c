/*
 * Answers questions about chapters and stages from the progression definitions: how many there
 * are, which stage sits at a place, and whether a player's progress opens it. Chapters and stages
 * are counted from 1 in the arguments and from 0 in the lists. Lookups that find nothing give 0 or
 * false; HasWon alone reads a player's stored record.
 */
#include "game_logic/stage/server/ChapterCounter.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/server/StageRepositories.h"

namespace Tarnwick {

// Falls back to the default progression when the mode's own is not found.
int32_t ChapterCounter::TotalChapters(ProgressMode mode) const {
    auto progression = server.Get<IChapterProgressionDefinitionRepository>().Get(
        ProgressModeExtension::GetDefinitionId(mode, Content()));
    if (!progression) progression = server.Get<IChapterProgressionDefinitionRepository>().GetDefault();
    return progression ? static_cast<int32_t>(progression->Chapters.size()) : 0;
}

int32_t ChapterCounter::CountStageInChapters(int32_t chapter, ProgressMode mode) const {
    const int64_t progression = ProgressModeExtension::GetDefinitionId(mode, Content());
    return CountStagesInChapter(progression == 0 ? 1 : progression, chapter, TotalChapters(mode));
}

int32_t ChapterCounter::TotalProgressChapters(int64_t progressionDefinitionId) const {
    const auto progression = server.Get<IChapterProgressionDefinitionRepository>().Get(progressionDefinitionId);
    return progression ? static_cast<int32_t>(progression->Chapters.size()) : 0;
}

int32_t ChapterCounter::CountStagesInChapter(int64_t progressionDefinitionId, int32_t chapter) const {
    return CountStagesInChapter(progressionDefinitionId, chapter, TotalProgressChapters(progressionDefinitionId));
}

int32_t ChapterCounter::CountStagesInChapter(int64_t progressionDefinitionId, int32_t chapter,
                                             int32_t chapterCount) const {
    const auto progression = server.Get<IChapterProgressionDefinitionRepository>().Get(progressionDefinitionId);
    if (!progression) {
        Log::Error("Selected Chapter progress does not exist.");
        return 0;
    }
    // Widened first, so that subtracting 1 cannot overflow for the lowest int32 value.
    const int64_t index = int64_t{chapter} - 1;
    // Both limits are needed: chapterCount comes from the caller and may belong to the default
    // progression, so it can exceed this list's size. Chapter 1 gives index 0, the first entry;
    // chapter 0 gives -1 and is refused.
    if (index < 0 || index >= chapterCount || index >= std::ssize(progression->Chapters)) {
        Log::Error("Index is out of bounds for chapter.");
        return 0;
    }
    const auto definition = Content().Find(progression->Chapters[index]);
    return definition ? static_cast<int32_t>(definition->StageDefinitions.size()) : 0;
}

// With chapter 2 and stage 3 this reads Chapters[1] and StageDefinitions[2]; a place outside
// either list gives 0.
int64_t ChapterCounter::StageAt(int64_t progressionDefinitionId, int32_t chapter, int32_t stage) const {
    const auto progression = server.Get<IChapterProgressionDefinitionRepository>().Get(progressionDefinitionId);
    if (!progression || chapter < 1 || chapter > std::ssize(progression->Chapters)) return 0;
    const auto definition = Content().Find(progression->Chapters[chapter - 1]);
    if (!definition || stage < 1 || stage > std::ssize(definition->StageDefinitions)) return 0;
    return definition->StageDefinitions[stage - 1].DefinitionId;
}

// With chapter 3 and stage 2 unlocked, chapters 1 and 2 are open whole, and chapter 3 up to its
// second stage. A stage in a testing chapter opens whatever the progress.
bool ChapterCounter::Opens(int64_t progressionDefinitionId, int32_t chapterUnlocked, int32_t stageUnlocked,
                           int64_t stageDefinitionId) const {
    const auto progression = server.Get<IChapterProgressionDefinitionRepository>().Get(progressionDefinitionId);
    if (!progression) return false;
    for (int32_t chapter = 1; chapter <= std::ssize(progression->Chapters); ++chapter) {
        const auto definition = Content().Find(progression->Chapters[chapter - 1]);
        if (!definition) continue;
        const auto& stages = definition->StageDefinitions;
        const auto found =
            std::ranges::find(stages, stageDefinitionId, [](const auto& stage) { return stage.DefinitionId; });
        if (found == stages.end()) continue;
        const int32_t stage = static_cast<int32_t>(found - stages.begin()) + 1;
        if (definition->TestingChapter || chapter < chapterUnlocked) return true;
        // A match that is not open does not end the search, since the same stage may be listed
        // again in a later chapter, such as a testing one.
        if (chapter == chapterUnlocked && stage <= stageUnlocked) return true;
    }
    return false;
}

bool ChapterCounter::HasWon(int64_t userId, int64_t stageDefinitionId) const {
    const auto record = server.Get<IStageRepository>().GetStageByDefinitionId(userId, stageDefinitionId);
    // A record alone is not a victory; it must also be marked Completed.
    return record && record->Completed;
}

}  // namespace Tarnwick
