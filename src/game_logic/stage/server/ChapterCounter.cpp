#include "game_logic/stage/server/ChapterCounter.h"

#include "framework/logging/Log.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/server/StageRepositories.h"

namespace Tarnwick {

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
    const int64_t index = int64_t{chapter} - 1;
    if (index < 0 || index >= chapterCount || index >= std::ssize(progression->Chapters)) {
        Log::Error("Index is out of bounds for chapter.");
        return 0;
    }
    const auto definition = Content().Find(progression->Chapters[index]);
    return definition ? static_cast<int32_t>(definition->StageDefinitions.size()) : 0;
}

}  // namespace Tarnwick
