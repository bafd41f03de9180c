// Counts chapters and stages of the game's chapter progressions, for the features that move a player along them.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/stage/server/IStageProgress.h"

namespace Tarnwick {

class ChapterCounter final : public IChapterCounter, public IStageProgress, ServerPart {
public:
    using ServerPart::ServerPart;

    /// Of the mode's progression, or of the first progression when the mode names none.
    int32_t TotalChapters(ProgressMode mode) const override;
    int32_t CountStageInChapters(int32_t chapter, ProgressMode mode) const override;
    /// 0 for an unknown progression.
    int32_t TotalProgressChapters(int64_t progressionDefinitionId) const override;
    int32_t CountStagesInChapter(int64_t progressionDefinitionId, int32_t chapter) const override;
    /// 0, logged, for an unknown progression or a chapter outside 1 to `chapterCount`.
    int32_t CountStagesInChapter(int64_t progressionDefinitionId, int32_t chapter, int32_t chapterCount) const;

    int64_t StageAt(int64_t progressionDefinitionId, int32_t chapter, int32_t stage) const override;
    bool Opens(int64_t progressionDefinitionId, int32_t chapterUnlocked, int32_t stageUnlocked,
               int64_t stageDefinitionId) const override;
    bool HasWon(int64_t userId, int64_t stageDefinitionId) const override;
};

}  // namespace Tarnwick
